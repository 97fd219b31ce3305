#pragma once
// The attribution adapter: starts the attribution service's client, sends it the named
// events once it exists, and keeps the install's deep-link answer in the attribution
// record that every analytics session carries.
#include "Zelmark/Scripts/AnalyticsManager.h"
#include "Zelmark/Scripts/Mmp/MmpBaseManager.h"

#include "engine/services/attribution/IAttributionService.h"

#include <string>
#include <string_view>
#include <vector>

namespace Holvane::Zelmark {

class TenjinManager : public MmpBaseManager {
public:
    // The game's key for the attribution service: a setting where the game runs (see
    // engine::ServiceKeys), empty when unset or not 32 upper-case letters and digits.
    static std::string API_KEY();

    // Written only on the frame thread.
    AnalyticsManager::TenjinData tenjinData;

    // Does nothing once the client exists.
    void Init() override;
    // Held in the store until a client exists, then sent in order, also by a later run: a
    // milestone is marked sent when it is handed over, so dropping it would lose it for good.
    void SendEvent(const std::string& eventName) override;
    static constexpr std::string_view HELD_EVENTS = "TENJIN_HELD_EVENTS";
    void SetConsent(bool consent) override;

    // The deep-link answer, applied on the frame thread (the service's own thread hands it over).
    void DeferredDeeplinkCallback(const engine::IAttributionService::DeeplinkAnswer& data);

    // Buckets of the stored interstitial and rewarded counts.
    int GetInters() const;
    int GetRewards() const;

protected:
    void OnApplicationPause(bool paused) override;
    // Its removal step is empty: OnDestroyNotQuitting never runs for it.
    void OnRemoved() override {}

private:
    engine::IAttributionService* _tenjin = nullptr;
};

} // namespace Holvane::Zelmark
