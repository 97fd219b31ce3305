// libFuzzer target: the JSON tables the kit reads at start, the translation tables and the
// kit's configuration asset. The first byte picks which; the rest is the file.
#include "Zelmark/Scripts/HVConfig.h"
#include "Zelmark/Scripts/I18n/I18nResourcesManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/testing/Harness.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path store;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A headless engine for the holder component to be created in; it lives for the run.
    new engine::test::Harness();
    engine::Log::SetLevel(engine::LogLevel::None);
    store = std::filesystem::temp_directory_path() / ("holvane-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(store);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(store, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    // Both go through the store, as the kit reads them: a translation table when its holder is
    // created, the configuration asset through the store's own loader.
    const bool table = data[0] % 2 == 0;
    std::filesystem::create_directories(store / "I18n");
    std::ofstream(store / (table ? "I18n/EN.json" : "HVConfigData.json"), std::ios::binary | std::ios::trunc)
        << text;
    engine::Resources::SetRoot(store); // empties the cache, so the file is read again
    if (table) {
        engine::GameObject* holder = engine::GameObject::Create("I18n");
        holder->AddComponent<Holvane::Zelmark::I18nResourcesManager>();
        engine::Object::DestroyImmediate(holder);
    } else {
        engine::Resources::Load<Holvane::Zelmark::HVConfig>("HVConfigData");
    }
    return 0;
}
