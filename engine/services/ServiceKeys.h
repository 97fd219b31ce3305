#pragma once
// Keys of the outside services, set where the game runs and never kept in the code or
// the resources: the environment variable HOLVANE_<SERVICE>_KEY. Callers never log them.
#include <string>
#include <string_view>

namespace engine {

class ServiceKeys {
public:
    // "attribution" reads HOLVANE_ATTRIBUTION_KEY; empty when it is not set.
    static std::string Get(std::string_view service);
    static std::string VariableName(std::string_view service);
};

} // namespace engine
