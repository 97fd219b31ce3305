/*
 * Keeps the process-wide choice of ad mediation service, with a desktop instance to fall back on,
 * and maps each format to its events and its log name.
 */
#include "engine/services/ads/IAdMediationService.h"

#include "engine/services/ads/DesktopAdMediationService.h"

namespace engine {

namespace {

// Not owned: whoever sets a service must unset it before destroying it, or Current returns a
// dangling reference.
IAdMediationService* sCurrent = nullptr;

} // namespace

IAdMediationService::FormatEvents& IAdMediationService::Events(Format format) {
    switch (format) {
    case Format::Interstitial:
        return _interstitial;
    case Format::Rewarded:
        return _rewarded;
    case Format::Banner:
        return _banner;
    }
    return _banner;
}

IAdMediationService& IAdMediationService::Current() {
    static DesktopAdMediationService standIn;
    return sCurrent ? *sCurrent : standIn;
}

void IAdMediationService::SetCurrent(IAdMediationService* service) { sCurrent = service; }

const char* IAdMediationService::FormatName(Format format) {
    switch (format) {
    case Format::Interstitial:
        return "INTER";
    case Format::Rewarded:
        return "REWARDED";
    case Format::Banner:
        return "BANNER";
    }
    return "";
}

} // namespace engine
