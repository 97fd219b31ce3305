#pragma once
// The resource store: files under assets/Resources, addressed by path without extension
// ("Maps/Map0"). Loads are typed and cached; a file that fails to load is not read again until
// it is edited. Each resource kind registers a loader with the extensions it reads, so new
// kinds plug in without touching the store. Paths that could leave the store are refused.
// Main thread only.
#include "engine/core/Resource.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Resources {
public:
    // What a loader is handed.
    struct File {
        std::string path;      // "Maps/Map0"
        std::string extension; // ".json"
        std::filesystem::path file;
        std::string Label() const { return path + extension; }
        // The whole file; false (with a log line) when it cannot be read.
        bool ReadText(std::string& text) const;
    };
    // Returns null after logging what was wrong with the file.
    using Loader = std::function<std::shared_ptr<Resource>(const File& file)>;

    // Loaders for T also serve registered classes derived from T (configuration assets).
    template <class T> static void AddLoader(std::vector<std::string> extensions, Loader loader) {
        AddLoader(typeid(T), std::move(extensions), std::move(loader));
    }
    static void AddLoader(std::type_index type, std::vector<std::string> extensions, Loader loader);

    // The store's folder; setting it drops the cache. Default: HOLVANE_ASSETS_DIR/Resources, with
    // the build's rendered resources (HOLVANE_BUILD_RESOURCES_DIR) read after it.
    static void SetRoot(std::filesystem::path root);
    static void ResetRoot();
    static const std::filesystem::path& Root();
    // Every folder the store reads, in the order it looks in them.
    static const std::vector<std::filesystem::path>& Roots();
    static void UnloadAll();

    // Null when there is no such file, it is refused or it does not load.
    template <class T> static std::shared_ptr<const T> Load(std::string_view path) {
        return std::dynamic_pointer_cast<const T>(LoadAs(path, typeid(T), false));
    }
    template <class T> static bool Exists(std::string_view path) { return Exists(path, typeid(T)); }
    // Every T directly in `folder` ("" for the store's top), sorted by name.
    template <class T> static std::vector<std::shared_ptr<const T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<const T>> out;
        for (auto& r : LoadAllAs(folder, typeid(T)))
            if (auto t = std::dynamic_pointer_cast<const T>(r)) out.push_back(std::move(t));
        return out;
    }
    // prefix0, prefix1, ... up to the first number with no file.
    template <class T> static std::vector<std::shared_ptr<const T>> LoadSeries(std::string_view prefix) {
        std::vector<std::shared_ptr<const T>> out;
        for (size_t i = 0;; ++i) {
            std::string path = std::string(prefix) + std::to_string(i);
            if (!Exists(path, typeid(T))) break;
            auto t = Load<T>(path);
            if (!t) break;
            out.push_back(std::move(t));
        }
        return out;
    }

    // No "..", "." or empty segments, not absolute, no backslash, colon or NUL.
    static bool IsSafePath(std::string_view path);

private:
    static std::shared_ptr<const Resource> LoadAs(std::string_view path, std::type_index type, bool quiet);
    static std::vector<std::shared_ptr<const Resource>> LoadAllAs(std::string_view folder,
                                                                  std::type_index type);
    static bool Exists(std::string_view path, std::type_index type);
};

} // namespace engine
