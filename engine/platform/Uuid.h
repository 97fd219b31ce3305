#pragma once
// Random (version 4) UUIDs in their text form: lower-case hexadecimal, 8-4-4-4-12.
#include <string>

namespace engine {

class Uuid {
public:
    static std::string NewV4();
};

} // namespace engine
