#pragma once
// A resource store in a fresh temporary folder for one test: fixtures are written into
// it, and the real store comes back (with an empty cache) when it goes.
#include "engine/core/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace engine::test {

class TempStore {
public:
    TempStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "holvane-store-XXXXXX").string();
        if (mkdtemp(pattern.data())) _root = pattern;
        Resources::SetRoot(_root);
    }
    ~TempStore() {
        Resources::ResetRoot();
        std::error_code ec;
        if (!_root.empty()) std::filesystem::remove_all(_root, ec);
    }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    // path: inside the store, with extension ("Maps/Map0.json").
    void Write(const std::string& path, const std::string& text) const {
        std::filesystem::path file = _root / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    const std::filesystem::path& Root() const { return _root; }

private:
    std::filesystem::path _root;
};

} // namespace engine::test
