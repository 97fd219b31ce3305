// libFuzzer target: the JSON tables the kit reads at start, the translation tables and the
// kit's configuration asset. The first byte picks which; the rest is the file.
#include "Zelmark/Scripts/HVConfig.h"
#include "Zelmark/Scripts/I18n/I18nResourcesManager.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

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
    if (data[0] % 2 == 0) {
        Holvane::Zelmark::I18nResourcesManager::ParseTable("I18n/Fuzz.json", text);
        return 0;
    }
    // The configuration asset goes through the store's own loader, as the kit loads it.
    std::ofstream(store / "HVConfigData.json", std::ios::binary | std::ios::trunc) << text;
    engine::Resources::SetRoot(store); // empties the cache, so the file is read again
    engine::Resources::Load<Holvane::Zelmark::HVConfig>("HVConfigData");
    return 0;
}
