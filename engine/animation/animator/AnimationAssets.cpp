/*
 * Turns resource paths into shared, read-only clips, controllers and rigs. A lookup goes to the
 * process-wide cache first; on a miss, Read checks the path, loads the JSON under the root and
 * parses it, and the asset type's FromJson builds the object. Null entries count as hits, so a
 * failed path is not tried again until Forget or SetRoot empties the maps.
 */
#include "engine/animation/animator/AnimationAssets.h"

#include "engine/core/Log.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace engine {

namespace {

struct Cache {
    std::string root = std::string(HOLVANE_ASSETS_DIR) + "/Resources";
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;
    std::map<std::string, std::shared_ptr<const RigDescription>, std::less<>> rigs;
};

// Built on first use, so it is ready even for a caller that runs during static initialization.
Cache& C() {
    static Cache c;
    return c;
}

// A resource path stays inside the store: relative, no "..", no empty parts.
bool SafePath(const std::string& path) {
    // Backslashes are refused outright, because whether they separate folders depends on the
    // platform.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    std::filesystem::path p(path);
    // A trailing slash shows up here as an empty last part, so "Animations/Run/" is refused.
    for (const auto& part : p)
        if (part == ".." || part == "." || part.empty()) return false;
    return !p.has_root_path();
}

// Takes the path without its extension and logs the reason itself for every failure, so callers
// must not log again when it returns nothing.
std::optional<Json> Read(const std::string& path) {
    if (!SafePath(path)) {
        Log::Error("[Animation] refused resource path \"" + path + "\"");
        return std::nullopt;
    }
    std::ifstream in(std::filesystem::path(C().root) / (path + ".json"), std::ios::binary);
    if (!in) {
        Log::Error("[Animation] no resource " + path);
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    auto json = Parse(text.str(), &why);
    if (!json) Log::Error("[Animation] " + path + ": " + why);
    return json;
}

} // namespace

std::shared_ptr<const AnimationClip> AnimationAssets::Clip(const std::string& path) {
    if (auto it = C().clips.find(path); it != C().clips.end()) return it->second;
    // A failure is remembered too, so a bad asset is reported once, not per user.
    auto& slot = C().clips[path];
    auto json = Read(path);
    if (!json) return nullptr;
    std::string why;
    slot = AnimationClip::FromJson(*json, path, why);
    if (!slot) Log::Error("[Animation] " + path + ": " + why);
    return slot;
}

// No entry is reserved up front here, so both outcomes, null included, must be stored explicitly.
// The controller is handed Clip as its clip loader, which lets controllers share clips through the
// same cache.
std::shared_ptr<const AnimatorController> AnimationAssets::Controller(const std::string& path) {
    if (auto it = C().controllers.find(path); it != C().controllers.end()) return it->second;
    auto json = Read(path);
    if (!json) {
        C().controllers[path] = nullptr;
        return nullptr;
    }
    std::string why;
    auto controller = AnimatorController::FromJson(*json, &AnimationAssets::Clip, why);
    if (!controller) Log::Error("[Animation] " + path + ": " + why);
    C().controllers[path] = controller;
    return controller;
}

std::shared_ptr<const RigDescription> AnimationAssets::Rig(const std::string& path) {
    if (auto it = C().rigs.find(path); it != C().rigs.end()) return it->second;
    auto& slot = C().rigs[path];
    auto json = Read(path);
    if (!json) return nullptr;
    std::string why;
    slot = RigDescription::FromJson(*json, why);
    if (!slot) Log::Error("[Animation] " + path + ": " + why);
    return slot;
}

// Assets still held elsewhere stay alive through their shared pointers; only later lookups read
// the files again.
void AnimationAssets::Forget() {
    C().clips.clear();
    C().controllers.clear();
    C().rigs.clear();
}

// The cache is keyed by path without the root, so it must be emptied or assets from the old root
// would still be returned.
void AnimationAssets::SetRoot(std::string root) {
    Forget();
    C().root = std::move(root);
}

const std::string& AnimationAssets::Root() { return C().root; }

} // namespace engine
