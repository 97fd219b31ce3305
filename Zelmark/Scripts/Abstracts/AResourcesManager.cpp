#include "Zelmark/Scripts/Abstracts/AResourcesManager.h"

#include "Zelmark/Scripts/HVManager.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

namespace Holvane {

namespace {

constexpr std::string_view LOG_PREFIX = "[Zelmark - Ressource Loader] ";

} // namespace

void AResourcesManager::UnloadUnusedAssets() { engine::Resources::UnloadAll(); }

void AResourcesManager::DebugLog(std::string_view message) {
    // The desktop app is always playing, so only the configured category opens the log.
    Zelmark::HVManager* kit = Zelmark::HVManager::instance();
    if (!kit || !kit->hvConfig || !kit->hvConfig->HasLog(Zelmark::HVConfig::HVLogCategories::ZMResourceLoad))
        return;
    engine::Log::Info(std::string(LOG_PREFIX) + std::string(message));
}

void AResourcesManager::LogLoaded(std::string_view path, size_t count, std::type_index type) {
    DebugLog("[" + std::string(path) + "] : " + std::to_string(count) + " " + TypeName(type) + " load !");
}

std::string AResourcesManager::TypeName(std::type_index type) { return engine::Registry::ClassNameOf(type); }

std::vector<std::string> AResourcesManager::FolderTree(std::string_view path) {
    namespace fs = std::filesystem;
    std::vector<std::string> out{std::string(path)};
    // The store refuses the load of such a path; its folders are not looked at either.
    if (!path.empty() && !engine::Resources::IsSafePath(path)) return out;
    for (size_t next = 0; next < out.size(); ++next) {
        // The subfolders of every store root: authored content and what the build renders.
        std::set<std::string> children;
        for (const fs::path& root : engine::Resources::Roots()) {
            std::error_code ec;
            for (fs::directory_iterator it(root / out[next], ec), end; !ec && it != end; it.increment(ec)) {
                // A linked folder could lead out of the store or round in a loop.
                if (it->is_symlink(ec) || !it->is_directory(ec)) continue;
                std::string child = out[next].empty() ? it->path().filename().string()
                                                      : out[next] + "/" + it->path().filename().string();
                if (engine::Resources::IsSafePath(child)) children.insert(std::move(child));
            }
        }
        out.insert(out.begin() + static_cast<long>(next) + 1, children.begin(), children.end());
    }
    return out;
}

std::optional<engine::Json> AResourcesManager::ParseText(std::string_view file, const std::string& text) {
    std::string error;
    auto json = engine::Parse(text, &error);
    if (!json)
        engine::Log::Error(std::string(LOG_PREFIX) + "[JSON]: " + std::string(file) +
                           " is not JSON: " + error);
    return json;
}

void AResourcesManager::LogUndecodable(std::string_view file, std::type_index type) {
    engine::Log::Error(std::string(LOG_PREFIX) + "[JSON]: " + std::string(file) + " does not fit " +
                       TypeName(type));
}

} // namespace Holvane
