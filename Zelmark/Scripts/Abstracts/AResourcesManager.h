#pragma once
// Typed loads from the resource store: one asset by path, every asset under a folder keyed
// by name, a numbered series, and a JSON text decoded into a record. What it loads is
// logged when the configuration asks for resource logs.
#include "Zelmark/Scripts/Utils/HvJson.h"

#include "engine/core/Resources.h"
#include "engine/core/TextAsset.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Holvane {

class AResourcesManager {
public:
    // Null when there is none.
    template <class T> static std::shared_ptr<const T> Load(std::string_view path);
    // Every T in the folder and its subfolders; of two alike-named assets the later one stays.
    template <class T>
    static std::map<std::string, std::shared_ptr<const T>> LoadDictionary(std::string_view path);
    // path + startIndex, path + (startIndex + 1), ... up to the first index with no asset.
    template <class T>
    static std::vector<std::shared_ptr<const T>> LoadIterator(std::string_view path, int startIndex = 0);
    // The record decoded from the text asset at `file`; the empty record when there is none.
    template <class T> static T LoadJson(std::string_view file);
    // Assets still held elsewhere stay alive; the rest are freed.
    static void UnloadUnusedAssets();
    template <class T> static void DebugCheckNbResources(std::string_view /*path*/, int /*nb*/) {}

private:
    static void DebugLog(std::string_view message);
    static std::string TypeName(std::type_index type);
    // The folder, then its subfolders depth-first, each level sorted by name.
    static std::vector<std::string> FolderTree(std::string_view path);
    static void LogLoaded(std::string_view path, size_t count, std::type_index type);
    // Logs the error when the text is not JSON.
    static std::optional<engine::Json> ParseText(std::string_view file, const std::string& text);
    static void LogUndecodable(std::string_view file, std::type_index type);
};

template <class T> std::shared_ptr<const T> AResourcesManager::Load(std::string_view path) {
    return engine::Resources::Load<T>(path);
}

template <class T>
std::map<std::string, std::shared_ptr<const T>> AResourcesManager::LoadDictionary(std::string_view path) {
    std::map<std::string, std::shared_ptr<const T>> out;
    for (const std::string& folder : FolderTree(path))
        for (auto& asset : engine::Resources::LoadAll<T>(folder))
            out[asset->Name()] = std::move(asset);
    LogLoaded(path, out.size(), typeid(T));
    return out;
}

template <class T>
std::vector<std::shared_ptr<const T>> AResourcesManager::LoadIterator(std::string_view path, int startIndex) {
    std::vector<std::shared_ptr<const T>> out;
    for (long long i = startIndex;; ++i) {
        auto asset = engine::Resources::Load<T>(std::string(path) + std::to_string(i));
        if (!asset) break;
        out.push_back(std::move(asset));
    }
    LogLoaded(path, out.size(), typeid(T));
    return out;
}

template <class T> T AResourcesManager::LoadJson(std::string_view file) {
    auto text = engine::Resources::Load<engine::TextAsset>(file);
    if (!text) {
        DebugLog("[JSON]: " + std::string(file) + " not found !");
        return T{};
    }
    auto json = ParseText(file, text->Text());
    if (!json) return T{};
    T out{};
    if (Zelmark::HvJson::Read(*json, out)) return out;
    LogUndecodable(file, typeid(T));
    return T{};
}

} // namespace Holvane
