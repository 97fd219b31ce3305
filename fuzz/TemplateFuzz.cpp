// libFuzzer target: template and scene files, through the same parser as the store's loader,
// with nested templates and resources resolved against the real store.
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TemplateParser.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetLevel(engine::LogLevel::None);
    engine::Resources::SetRoot(HOLVANE_ASSETS_DIR "/Resources");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::TemplateParser::ParseText(text, "Fuzz/Input", "Fuzz/Input.json");
    return 0;
}
