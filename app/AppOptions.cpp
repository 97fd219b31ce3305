/*
 * Parse walks the arguments once, writing into the caller's options as it goes, and returns an
 * error text at the first bad one or nothing on success. After an error the options may therefore
 * be partly filled. Options it does not know but that start with two hyphens are collected in
 * order in extra for other code to interpret. A repeated option with a value keeps the last one
 * given.
 */
#include "AppOptions.h"

#include <charconv>
#include <cstring>

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The whole text must be consumed, so "12x" fails although 12 was read, and out may already
    // hold that 12. Empty text, leading spaces and a plus sign fail too.
    return ec == std::errc() && ptr == end;
}

} // namespace

std::string AppOptions::Usage() {
    // The --size, --fullscreen and --screenshot entries have no branch in Parse; they reach the
    // program through extra.
    return "usage: game [options]\n"
           "  --headless          no window and no audio device\n"
           "  --frames N          stop after N frames, quitting cleanly\n"
           "  --fixed-dt S        virtual clock: every frame advances S seconds\n"
           "  --seed N            seed of the random generator\n"
           "  --data-dir DIR      where saved values live (default: $XDG_DATA_HOME/holvane,\n"
           "                      else ~/.local/share/holvane)\n"
           "  --log-level L       debug, info, warning, error or none (default: info)\n"
           "  --scene PATH        start scene, a resource path (default: Scenes/Game)\n"
           "  --script FILE       replay the timed pointer and key events of a JSON file\n"
           "  --record FILE       at exit, write the run's pointer and key events as a replay\n"
           "  --dump FILE         at exit, write the game state as JSON to FILE\n"
           "  --demo              the game plays the level on its own, then quits\n"
           "  --screenshots DIR   where pictures go: the demo's home.png, play.png and win.png\n"
           "                      (or lose.png), and those a --script asks for\n"
           "  --size WxH          window size in pixels (default: fits the display)\n"
           "  --fullscreen        start full screen (F11 toggles it)\n"
           "  --screenshot FILE   write the frame of --frames N (or the last frame) as a PNG;\n"
           "                      works without a display (SDL_VIDEODRIVER=offscreen)\n"
           "  --help              this text\n";
}

std::optional<std::string> AppOptions::Parse(int argc, char** argv, AppOptions& out) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& v) -> bool {
            // Moves the loop's own index past the value, so it is not parsed again as an option. A
            // leading hyphen is not refused here, which lets "--frames -5" reach the range check.
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on, so a bad argument after --help still returns an error.
            out.help = true;
        } else if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--frames") {
            if (!value(v) || !ParseNumber(v, out.frames) || out.frames < 0) return "--frames needs a count >= 0";
        } else if (arg == "--fixed-dt") {
            // Writing the test as !(x > 0.0) also refuses NaN, which from_chars can produce.
            // Exactly 10 is accepted.
            if (!value(v) || !ParseNumber(v, out.fixedDt) || !(out.fixedDt > 0.0) || out.fixedDt > 10.0)
                return "--fixed-dt needs seconds between 0 and 10";
        } else if (arg == "--seed") {
            unsigned seed = 0;
            // An unsigned target makes from_chars refuse a minus sign, so "-1" is an error and
            // does not wrap.
            if (!value(v) || !ParseNumber(v, seed)) return "--seed needs a whole number";
            out.seed = seed;
        } else if (arg == "--data-dir") {
            if (!value(out.dataDir) || out.dataDir.empty()) return "--data-dir needs a folder";
        } else if (arg == "--log-level") {
            if (!value(out.logLevel)) return "--log-level needs a level";
        } else if (arg == "--scene") {
            if (!value(out.scene) || out.scene.empty()) return "--scene needs a resource path";
        } else if (arg == "--script") {
            if (!value(out.script) || out.script.empty()) return "--script needs a file";
        } else if (arg == "--record") {
            if (!value(out.record) || out.record.empty()) return "--record needs a file";
        } else if (arg == "--dump") {
            if (!value(out.dump) || out.dump.empty()) return "--dump needs a file";
        } else if (arg == "--demo") {
            out.demo = true;
        } else if (arg == "--screenshots") {
            if (!value(out.screenshots) || out.screenshots.empty()) return "--screenshots needs a folder";
        } else if (arg.rfind("--", 0) == 0 && i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0 &&
                   arg != "--fullscreen") {
            // Options of later modules (--size WxH) pass through with their value.
            out.extra.push_back(arg);
            // The value follows its option as a separate entry: "--size 800x600" adds two. A next
            // argument starting with two hyphens is left for its own turn, and --fullscreen is
            // excluded so that it never takes a value.
            out.extra.push_back(argv[++i]);
        } else if (arg.rfind("--", 0) == 0) {
            out.extra.push_back(arg);
        } else {
            // Reached by stray words and by single-hyphen arguments other than -h.
            return "unknown argument: " + arg;
        }
    }
    return std::nullopt;
}
