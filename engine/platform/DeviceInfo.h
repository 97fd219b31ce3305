#pragma once
// What the operating system says about this device.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The hardware and system as the operating system describes them.
struct DeviceDescription {
    std::string model;
    std::string operatingSystem;
    int memoryMb = 0;
    int processorCount = 0;
    int processorFrequencyMhz = 0; // 0 when the system does not say
    std::string processorType;
};

class DeviceInfo {
public:
    // A stable identifier of this device for this application: a name-based UUID of the
    // machine id under the application identifier, so the machine id itself never leaves.
    static const std::string& UniqueId();
    // The same derivation for any inputs; empty when the machine id is empty.
    static std::string DeriveId(std::string_view machineId, std::string_view applicationId);

    // Read once from the system, unless a test has set its own.
    static DeviceDescription Describe();
    // nullopt goes back to the system's description.
    static void OverrideDescription(std::optional<DeviceDescription> description);
};

} // namespace engine
