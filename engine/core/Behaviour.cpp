#include "engine/core/Behaviour.h"

#include "engine/core/Runtime.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    Runtime::RefreshEnabled(this);
}

} // namespace engine
