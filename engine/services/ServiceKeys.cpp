/*
 * Builds an environment variable name from a service name and reads it. An unset variable and an
 * empty one both give an empty string.
 */
#include "engine/services/ServiceKeys.h"

#include <cctype>
#include <cstdlib>

namespace engine {

std::string ServiceKeys::VariableName(std::string_view service) {
    std::string name = "HOLVANE_";
    // Anything but letters and digits becomes an underscore, so "my-ads" contributes MY_ADS.
    for (char c : service)
        name += std::isalnum(static_cast<unsigned char>(c))
                    ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                    : '_';
    return name + "_KEY";
}

std::string ServiceKeys::Get(std::string_view service) {
    const char* value = std::getenv(VariableName(service).c_str());
    return value ? value : "";
}

} // namespace engine
