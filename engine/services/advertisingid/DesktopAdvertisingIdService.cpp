/*
 * Answers before the call returns, on the caller's thread; an empty callback is skipped.
 */
#include "engine/services/advertisingid/DesktopAdvertisingIdService.h"

namespace engine {

void DesktopAdvertisingIdService::RequestAdvertisingId(Callback callback) {
    if (callback) callback({std::nullopt, false, "no advertising identifier on this platform"});
}

} // namespace engine
