/*
 * Starts at once: the completion runs inside Init, after the flag is set, and the hide handler is
 * dropped.
 */
#include "engine/services/social/DesktopSocialService.h"

#include "engine/core/Log.h"

namespace engine {

void DesktopSocialService::Init(std::function<void()> onInitComplete, HideHandler) {
    _initialized = true;
    Log::Debug("[Social] started");
    if (onInitComplete) onInitComplete();
}

void DesktopSocialService::ActivateApp() { Log::Debug("[Social] application activated"); }

} // namespace engine
