#include "engine/platform/DataDir.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace engine {

namespace {

constexpr const char* APP_FOLDER = "holvane";

std::string HomeDir() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    // A session started without HOME (a service, a bare exec) still has a home in the user database.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return ".";
}

} // namespace

std::string DataDir::Default() {
    // The base-directory rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/" + APP_FOLDER;
    return HomeDir() + "/.local/share/" + APP_FOLDER;
}

} // namespace engine
