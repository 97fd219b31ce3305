/*
 * Starts the attribution client once and carries events, consent and the deep-link answer between
 * it and the game. _tenjin marks the state: while it is null, SendEvent appends names to a stored
 * list and SetConsent returns at once; Init sets it and then sends the stored names. Init is
 * reached from MmpManager or from a resume, whichever comes first. The deep-link answer arrives
 * separately and fills tenjinData.
 */
#include "Zelmark/Scripts/Mmp/TenjinManager.h"

#include "Zelmark/Scripts/Abstracts/ADataManager.h"
#include "Zelmark/Scripts/HVDataManager.h"
#include "Zelmark/Scripts/HVManager.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Registry.h"
#include "engine/services/ServiceKeys.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace Holvane::Zelmark {

namespace {

const auto reg = engine::Reflect<TenjinManager>("TenjinManager").Base<MmpBaseManager>().Order(-10);

constexpr size_t API_KEY_LENGTH = 32;

bool IsKeyShaped(const std::string& key) {
    return key.size() == API_KEY_LENGTH && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

// The answer carries its flags as text: "True" and "TRUE" count as true, while "1" and "yes" do
// not.
bool IsTrue(const std::string& value) {
    std::string lower = value;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "true";
}

} // namespace

std::string TenjinManager::API_KEY() {
    std::string key = engine::ServiceKeys::Get("attribution");
    // An unset key passes without a warning, since Init logs that case and starts the client
    // anyway.
    if (key.empty() || IsKeyShaped(key)) return key;
    // The value itself stays out of the log.
    engine::Log::Warning("[Tenjin] " + engine::ServiceKeys::VariableName("attribution") +
                         " is not 32 upper-case letters and digits; it is not used");
    return {};
}

void TenjinManager::Init() {
    if (_tenjin) return;
    std::string key = API_KEY();
    if (key.empty())
        engine::Log::Info("[Tenjin] no API key is set (" + engine::ServiceKeys::VariableName("attribution") +
                          "); the attribution client starts without one");
    _tenjin = &engine::IAttributionService::Current();
    _tenjin->Start(key);
    HVManager* kit = hvManager();
    _tenjin->SetCustomerUserId(kit && kit->hvConfig ? kit->hvConfig->deviceKey() : std::string());
    _tenjin->Connect();
    // The answer may come after this object is gone, so the closures hold a Ref and look it up
    // again on the frame thread; data is copied into the posted task.
    engine::Ref<TenjinManager> self(this);
    _tenjin->GetDeferredDeeplink([self](const engine::IAttributionService::DeeplinkAnswer& data) {
        engine::MainThreadQueue::Post([self, data] {
            if (TenjinManager* manager = self.Get()) manager->DeferredDeeplinkCallback(data);
        });
    });
    _tenjin->SubscribeMediationImpressions();
    const auto held = ADataManager::GetArray<std::string>(HELD_EVENTS);
    // The key is deleted once the list has been read, so a later run does not send the same names
    // again.
    ADataManager::DeleteKey(HELD_EVENTS);
    for (const std::string& name : held)
        _tenjin->SendEvent(name);
}

void TenjinManager::OnApplicationPause(bool paused) {
    if (!paused) Init();
}

void TenjinManager::SendEvent(const std::string& eventName) {
    if (_tenjin) {
        _tenjin->SendEvent(eventName);
        return;
    }
    auto held = ADataManager::GetArray<std::string>(HELD_EVENTS);
    held.push_back(eventName);
    ADataManager::SetArray(HELD_EVENTS, held);
}

void TenjinManager::SetConsent(bool consent) {
    if (!_tenjin) return;
    if (consent)
        _tenjin->OptIn();
    else
        _tenjin->OptOut();
}

void TenjinManager::DeferredDeeplinkCallback(const engine::IAttributionService::DeeplinkAnswer& data) {
    // Set before the check, so is_init says that an answer came, not that it held anything.
    tenjinData.is_init = true;
    if (!data) return;
    auto text = [&](const char* key, std::optional<std::string>& member) {
        if (auto it = data->find(key); it != data->end()) member = it->second;
    };
    text("advertising_id", tenjinData.advertising_id);
    text("ad_network", tenjinData.ad_network);
    text("campaign_id", tenjinData.campaign_id);
    text("campaign_name", tenjinData.campaign_name);
    text("site_id", tenjinData.site_id);
    text("referrer", tenjinData.referrer);
    text("deferred_deeplink_url", tenjinData.deferred_deeplink_url);
    // As with the texts, a key missing from the answer leaves its member as it was; a flag that is
    // present with another word than "true" becomes false.
    auto flag = [&](const char* key, bool& member) {
        if (auto it = data->find(key); it != data->end()) member = IsTrue(it->second);
    };
    flag("clicked_tenjin_link", tenjinData.clicked_tenjin_link);
    flag("is_first_session", tenjinData.is_first_session);
}

// The bounds are tested from the top, so the first that fits decides: 1 to 4 give 1, 12 gives 3,
// 25 to 49 give 6, and 50 or more give 7. A missing kit or data manager counts as 0.
int TenjinManager::GetInters() const {
    HVManager* kit = hvManager();
    int count = kit && kit->dataManager() ? kit->dataManager()->GetInterstitialsNb() : 0;
    if (count > 49) return 7;
    if (count > 24) return 6;
    if (count > 19) return 5;
    if (count > 14) return 4;
    if (count > 9) return 3;
    if (count > 4) return 2;
    if (count > 0) return 1;
    return 0;
}

// The results are multiples of 8 from 0 to 56, while GetInters stays within 0 to 7, so a sum of
// the two still tells both buckets: 12 interstitials and 3 rewardeds give 3 + 24 = 27.
int TenjinManager::GetRewards() const {
    HVManager* kit = hvManager();
    int count = kit && kit->dataManager() ? kit->dataManager()->GetRewardedsNb() : 0;
    if (count > 19) return 56;
    if (count > 14) return 48;
    if (count > 9) return 40;
    if (count > 4) return 32;
    if (count > 2) return 24;
    if (count == 2) return 16;
    if (count == 1) return 8;
    return 0;
}

} // namespace Holvane::Zelmark
