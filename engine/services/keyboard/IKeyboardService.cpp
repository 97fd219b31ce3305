/*
 * Looks the keyboard service up on each call, so a swap shows at the next one.
 */
#include "engine/services/keyboard/IKeyboardService.h"

#include "engine/services/keyboard/DesktopKeyboardService.h"

namespace engine {

namespace {

IKeyboardService* sCurrent = nullptr;

} // namespace

IKeyboardService& IKeyboardService::Current() {
    // Built on the first call, even when another service is set.
    static DesktopKeyboardService standIn;
    return sCurrent ? *sCurrent : standIn;
}

void IKeyboardService::SetCurrent(IKeyboardService* service) { sCurrent = service; }

} // namespace engine
