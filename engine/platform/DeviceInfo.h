#pragma once
// What the operating system says about this device.
#include "engine/platform/SystemLanguage.h"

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

    // The language of the user's locale (LC_ALL, else LC_MESSAGES, else LANG).
    static SystemLanguage Language();
    // "uk_UA.UTF-8", "zh-TW", "pt": Unknown for "C", "POSIX", empty or unknown names.
    static SystemLanguage LanguageFromLocale(std::string_view locale);
    // Lets a test play a device set to another locale; nullopt goes back to the real one.
    static void OverrideLocale(std::optional<std::string> locale);
};

} // namespace engine
