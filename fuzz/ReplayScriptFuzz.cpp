// libFuzzer target: replay scripts as the app reads them from --script.
#include "ReplayScript.h"

#include "engine/core/Json.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > ReplayScript::MAX_FILE_BYTES) return 0;
    std::string error;
    auto document = engine::Parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (!document) return 0;
    ReplayScript script;
    script.Parse(*document);
    return 0;
}
