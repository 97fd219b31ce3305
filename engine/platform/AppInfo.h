#pragma once
// What the build says about the application.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AppInfo {
public:
    // The application identifier, as the phone's package name.
    static constexpr std::string_view IDENTIFIER = "com.holvane.game";
    static constexpr std::string_view VERSION = "0.1.0";

    // The package that installed the application; a desktop build is not installed by one.
    static std::optional<std::string> InstallerName() { return std::nullopt; }

    // True in every build but Release (the dev and asan presets).
    static bool IsDebugBuild();
    // Lets a test play the other kind of build; nullopt goes back to the compiled one.
    static void OverrideDebugBuild(std::optional<bool> debug);
};

} // namespace engine
