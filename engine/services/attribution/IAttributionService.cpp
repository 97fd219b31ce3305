/*
 * Keeps the process-wide choice of attribution service in one plain pointer.
 */
#include "engine/services/attribution/IAttributionService.h"

#include "engine/services/attribution/DesktopAttributionService.h"

namespace engine {

namespace {

// Not owned: a service must stay alive for as long as it is set here.
IAttributionService* sCurrent = nullptr;

} // namespace

IAttributionService& IAttributionService::Current() {
    static DesktopAttributionService standIn;
    return sCurrent ? *sCurrent : standIn;
}

void IAttributionService::SetCurrent(IAttributionService* service) { sCurrent = service; }

} // namespace engine
