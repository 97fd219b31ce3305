#include "engine/animation/animator/AnimationFile.h"

#include "engine/core/Log.h"

#include <filesystem>
#include <map>
#include <system_error>

namespace engine {

namespace {

namespace fs = std::filesystem;

// Files that failed, by absolute name, with the write time of the version that failed.
std::map<std::string, fs::file_time_type>& Failed() {
    static std::map<std::string, fs::file_time_type> failed;
    return failed;
}

} // namespace

std::shared_ptr<Resource> AnimationFile::Load(const Resources::File& file, const Parse& parse) {
    std::error_code ec;
    const fs::file_time_type written = fs::last_write_time(file.file, ec);
    const std::string key = file.file.string();
    if (auto it = Failed().find(key); !ec && it != Failed().end() && it->second == written) return nullptr;

    std::shared_ptr<Resource> made;
    std::string text;
    if (file.ReadText(text)) {
        std::string why;
        if (auto json = engine::Parse(text, &why)) made = parse(*json, why);
        if (!made) Log::Error("[Animation] " + file.Label() + ": " + why);
    }
    if (made)
        Failed().erase(key);
    else if (!ec)
        Failed()[key] = written;
    return made;
}

} // namespace engine
