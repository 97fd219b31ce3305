// Renders every sound effect the game plays into <folder>/<Name>.wav.
//   sfx_synth <folder>          render all
//   sfx_synth <folder> Name...  render only these
//   sfx_synth --list            print the names
#include "Effects.h"
#include "WavFile.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// Exits with 0 when everything succeeded, 1 when the folder or any effect failed, and 2 when no
// argument was given. --list is recognised only as the first argument.
int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--list") {
        for (auto& name : sfx::EffectNames())
            std::printf("%s\n", name.c_str());
        return 0;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: sfx_synth <folder> [Name...] | --list\n");
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::error_code ec;
    // A folder that already exists is no error, and the error_code overload reports failures here
    // instead of throwing.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "sfx_synth: cannot create %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }
    // With only a folder given, argv + 2 equals argv + argc, so the list is empty and every effect
    // is rendered.
    std::vector<std::string> names(argv + 2, argv + argc);
    if (names.empty()) names = sfx::EffectNames();
    int failures = 0;
    for (auto& name : names) {
        auto sound = sfx::Render(name);
        if (!sound) {
            std::fprintf(stderr, "sfx_synth: no recipe for %s\n", name.c_str());
            // A bad name or failed write is counted and the loop goes on, so one failure doesn't
            // stop the remaining effects.
            ++failures;
            continue;
        }
        auto path = folder / (name + ".wav");
        if (!sfx::WriteIfChanged(path, sfx::EncodeWav(sound->Pcm(), sfx::SAMPLE_RATE))) {
            std::fprintf(stderr, "sfx_synth: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
