#pragma once
// What the build says about the application.
#include <optional>
#include <string_view>

namespace engine {

class AppInfo {
public:
    // The application identifier, as the phone's package name.
    static constexpr std::string_view IDENTIFIER = "com.holvane.game";

    // True in every build but Release (the dev and asan presets).
    static bool IsDebugBuild();
    // Lets a test play the other kind of build; nullopt goes back to the compiled one.
    static void OverrideDebugBuild(std::optional<bool> debug);
};

} // namespace engine
