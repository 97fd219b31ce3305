// Every test program runs as CI does: no display (SDL's offscreen driver, software GL)
// and no sound card (OpenAL's null driver). A variable set by hand still wins.
#include <cstdlib>

namespace {

const bool environmentSet = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    return true;
}();

} // namespace
