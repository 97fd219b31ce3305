/*
 * Formats a random libuuid value; 37 bytes hold 36 characters and the terminator.
 */
#include "engine/platform/Uuid.h"

#include <uuid/uuid.h>

namespace engine {

std::string Uuid::NewV4() {
    uuid_t id;
    uuid_generate_random(id);
    char text[37];
    uuid_unparse_lower(id, text);
    return text;
}

} // namespace engine
