/*
 * Posts JSON and hands the answers to callbacks from a later Update. SendPost starts the request
 * and, when a callback is given, keeps the pair in _requests; Update polls that list and passes on
 * the text, or no value when the connection or the protocol failed. Start asks the platform for
 * the advertising identifier and has the data manager store it. Several getters read through the
 * kit and give an empty string when the part they need is not there. Request log lines appear only
 * while the config's request category is on.
 */
#include "Zelmark/Scripts/RequestManager.h"

#include "Zelmark/Scripts/ABTestingManager.h"
#include "Zelmark/Scripts/HVDataManager.h"
#include "Zelmark/Scripts/HVManager.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Registry.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/IWebClient.h"
#include "engine/services/advertisingid/IAdvertisingIdService.h"

#include <array>
#include <cstdlib>

namespace Holvane::Zelmark {

namespace {

const auto reg = engine::Reflect<RequestManager>("RequestManager").Base<BaseManager>().Order(-15);

std::string Setting(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset and gives the fallback.
    return value && *value ? value : fallback;
}

// Keys and identifiers in a logged body: the game's backend key and the device's ids.
constexpr std::array<std::string_view, 4> HIDDEN = {"device_key", "device_advertising_id", "game_key",
                                                    "advertising_id"};

// Works in place and descends through nested objects and arrays: in {"list": [{"game_key": "x"}]}
// the inner "x" becomes "<hidden>".
void Hide(engine::Json& json) {
    if (json.is_object()) {
        for (auto& [name, value] : json.items()) {
            bool hidden = false;
            for (auto h : HIDDEN)
                hidden = hidden || name == h;
            if (hidden && value.is_string())
                value = "<hidden>";
            else
                Hide(value);
        }
    } else if (json.is_array()) {
        for (auto& item : json)
            Hide(item);
    }
}

// A body as it may be logged: JSON with its keys and ids hidden; anything else by size.
std::string Loggable(const std::string& body) {
    std::string error;
    auto json = engine::Parse(body, &error);
    // The text hello is not JSON and is logged as <5 bytes>, so no part of a body that cannot be
    // searched for keys reaches the log.
    if (!json) return "<" + std::to_string(body.size()) + " bytes>";
    Hide(*json);
    return engine::Dump(*json);
}

} // namespace

// The placeholder host sits in a reserved domain, so a build without the setting posts nowhere.
std::string RequestManager::URL_PROD = Setting("HOLVANE_BACKEND_URL", "https://backend.holvane.example/v");
std::string RequestManager::URL_DEV = Setting("HOLVANE_BACKEND_DEV_URL", "http://localhost:8080/v");
bool RequestManager::DEV_MODE = false;

std::string RequestManager::GetUrlEmptyStatic(const std::string& path, bool prod) {
    // The development base needs both DEV_MODE and a caller that does not insist on prod. The
    // version number is joined directly to the base, so a base set through the environment has to
    // end in "v" like the defaults: version 2 and path "events" would end in "v2/events".
    const std::string& base = DEV_MODE && !prod ? URL_DEV : URL_PROD;
    return base + std::to_string(VERSION) + "/" + path;
}

std::string RequestManager::GetUrlEmpty(const std::string& path) const {
    return GetUrlEmptyStatic(path, false);
}

void RequestManager::Awake() { RegisterSlot(this); }

void RequestManager::Start() {
    // The answer may outlive this manager; through the Ref a late one finds nothing and is
    // dropped.
    engine::Ref<RequestManager> self(this);
    engine::IAdvertisingIdService::Current().RequestAdvertisingId(
        [self](const engine::AdvertisingIdAnswer& answer) {
            // The platform may answer on any thread; the store is written on the frame thread.
            engine::MainThreadQueue::Post([self, answer] {
                if (RequestManager* manager = self.Get()) manager->OnAdvertisingId(answer);
            });
        });
}

void RequestManager::OnAdvertisingId(const engine::AdvertisingIdAnswer& answer) {
    // A missing or empty identifier leaves the one stored earlier untouched.
    if (!answer.advertisingId || answer.advertisingId->empty()) return;
    HVManager* kit = hvManager();
    if (HVDataManager* data = kit ? kit->dataManager() : nullptr)
        data->SetAdvertisingId(*answer.advertisingId);
    else
        engine::Log::Error("[Zelmark - Request] no data manager; the advertising identifier is not stored");
}

void RequestManager::SendPost(const std::string& uri, const std::string& data, OnComplete action) {
    auto request = std::make_shared<engine::WebRequest>(engine::WebRequest::Post(uri, data));
    request->SetRequestHeader("Content-Type", "application/json");
    engine::IWebClient::Current().Send(request);
    // Without a callback the request is sent but not tracked, so its result is neither read nor
    // logged here.
    if (action) _requests.emplace_back(request, std::move(action));
    // Checked here as well as in DebugLog, so that the body is not parsed and dumped for a log
    // that is off.
    if (RequestLogsOn()) DebugLog("[POST] " + engine::WebRequest::UrlForLog(uri) + " = " + Loggable(data));
}

void RequestManager::Update() {
    for (auto it = _requests.begin(); it != _requests.end(); ++it) {
        if (!it->first->IsDone()) continue;
        // Moved into locals, so the request and its callback outlive the erase below.
        auto [request, action] = std::move(*it);
        // Out of the list before the callback runs, which may post again.
        _requests.erase(it);
        using Result = engine::WebRequest::Result;
        if (request->GetResult() == Result::ConnectionError ||
            request->GetResult() == Result::ProtocolError) {
            action(std::nullopt);
            DebugLog("[engine::WebRequest][ERROR] " + engine::WebRequest::UrlForLog(request->Url()) + " " +
                     request->Error());
        } else {
            action(request->Text());
        }
        // The erase, and a callback that posts, can invalidate the iterator, so the loop must not
        // go on. When two requests are finished, the second is answered by the next Update.
        return;
    }
}

bool RequestManager::RequestLogsOn() const {
    HVManager* kit = hvManager();
    return kit && kit->hvConfig && kit->hvConfig->HasLog(HVConfig::HVLogCategories::ZMRequests);
}

void RequestManager::DebugLog(std::string_view message) const {
    // The category is tested here too, so callers such as the error branch of Update need no check
    // of their own.
    if (RequestLogsOn()) engine::Log::Info("[Zelmark - Request]" + std::string(message));
}

std::string RequestManager::GetDeviceKey() const {
    HVManager* kit = hvManager();
    // The config is checked apart from the kit, since a kit may be there without one.
    return kit && kit->hvConfig ? kit->hvConfig->deviceKey() : std::string();
}

std::string RequestManager::GetAdvertisingId() const {
    HVManager* kit = hvManager();
    HVDataManager* data = kit ? kit->dataManager() : nullptr;
    return data ? data->GetAdvertisingId() : std::string();
}

// Gives the same value as GetAdvertisingId, so both names stay in step.
std::string RequestManager::GetDeviceAdvertisingId() const { return GetAdvertisingId(); }

int RequestManager::GetDevicePlatform() const { return static_cast<int>(GetPlatform()); }

std::string RequestManager::GetGameKey() const {
    HVManager* kit = hvManager();
    return kit && kit->hvConfig ? kit->hvConfig->gameHvId : std::string();
}

std::string RequestManager::GetGameVersion() const { return std::string(engine::AppInfo::VERSION); }

std::string RequestManager::GetGameAbTesting() const {
    HVManager* kit = hvManager();
    ABTestingManager* ab = kit ? kit->abTestingManager() : nullptr;
    // An empty sample can mean that there is no kit or no test manager.
    return ab ? ab->GetPlayerSample() : std::string();
}

} // namespace Holvane::Zelmark
