#include "engine/services/links/DesktopLinkService.h"

#include "engine/core/Log.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace engine {

bool DesktopLinkService::IsWebAddress(const std::string& url) {
    if (!url.starts_with("https://") && !url.starts_with("http://")) return false;
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

void DesktopLinkService::Open(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warning("[Links] not a web address; nothing opened");
        return;
    }
    if (!InUserTap()) {
        Log::Warning("[Links] not asked for by the player's tap; nothing opened");
        return;
    }
    if (!_allowed) {
        Log::Info("[Links] " + url + " (not opened: links open only when the user allows it)");
        return;
    }
    // The address is one argument of the opener, never read by a shell.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("[Links] no desktop opener; open " + url + " by hand");
        return;
    }
    // Reaped off the frame thread: an opener that hangs never holds a frame.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}

} // namespace engine
