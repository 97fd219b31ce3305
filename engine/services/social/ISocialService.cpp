/*
 * Chooses which social service callers reach through one shared pointer.
 */
#include "engine/services/social/ISocialService.h"

#include "engine/services/social/DesktopSocialService.h"

namespace engine {

namespace {

ISocialService* sCurrent = nullptr;

} // namespace

ISocialService& ISocialService::Current() {
    // Static, so its initialised flag outlasts a swap to another service and back.
    static DesktopSocialService standIn;
    return sCurrent ? *sCurrent : standIn;
}

void ISocialService::SetCurrent(ISocialService* service) { sCurrent = service; }

} // namespace engine
