/*
 * Cuts a resource's name from its path: "Sounds/Effects/Jump" gives "Jump".
 */
#include "engine/core/Resource.h"

namespace engine {

std::string Resource::Name() const {
    auto slash = _path.rfind('/');
    return slash == std::string::npos ? _path : _path.substr(slash + 1);
}

} // namespace engine
