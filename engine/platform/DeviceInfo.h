#pragma once
// What the operating system says about this device.
#include <string>
#include <string_view>

namespace engine {

class DeviceInfo {
public:
    // A stable identifier of this device for this application: a name-based UUID of the
    // machine id under the application identifier, so the machine id itself never leaves.
    static const std::string& UniqueId();
    // The same derivation for any inputs; empty when the machine id is empty.
    static std::string DeriveId(std::string_view machineId, std::string_view applicationId);
};

} // namespace engine
