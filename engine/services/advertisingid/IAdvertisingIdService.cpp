#include "engine/services/advertisingid/IAdvertisingIdService.h"

#include "engine/services/advertisingid/DesktopAdvertisingIdService.h"

namespace engine {

namespace {

IAdvertisingIdService* sCurrent = nullptr;

} // namespace

IAdvertisingIdService& IAdvertisingIdService::Current() {
    static DesktopAdvertisingIdService standIn;
    return sCurrent ? *sCurrent : standIn;
}

void IAdvertisingIdService::SetCurrent(IAdvertisingIdService* service) { sCurrent = service; }

// Null is never current, even while nothing is installed and sCurrent is null too.
bool IAdvertisingIdService::IsCurrent(const IAdvertisingIdService* service) {
    return service && service == sCurrent;
}

} // namespace engine
