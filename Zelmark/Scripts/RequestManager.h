#pragma once
// The kit's client for the makers' backend: addresses made of a base, the API version and
// a path; JSON posts; answers handed to their callback from the frame loop, at most one a
// frame. It also gives the device and game identity that the analytics record carries,
// and asks the platform for the advertising identifier when it starts.
#include "Zelmark/Scripts/BaseManager.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class WebRequest;
struct AdvertisingIdAnswer;
} // namespace engine

namespace Holvane::Zelmark {

class RequestManager : public BaseManager {
public:
    // The answer body, or none when the request failed.
    using OnComplete = std::function<void(const std::optional<std::string>& json)>;
    enum class e_Platforms { None = 0, Ios = 1, Android = 2 };

    // Settings, each ending in "/v": from HOLVANE_BACKEND_URL and HOLVANE_BACKEND_DEV_URL
    // when set. The development base is used only in development mode.
    static std::string URL_PROD;
    static std::string URL_DEV;
    static constexpr int VERSION = 6;
    static bool DEV_MODE;

    // base + VERSION + "/" + path; the development base only when DEV_MODE is on and prod is not asked.
    static std::string GetUrlEmptyStatic(const std::string& path, bool prod = false);
    std::string GetUrlEmpty(const std::string& path) const;
    // Posts `data` as JSON; without an action the answer is never looked at.
    void SendPost(const std::string& uri, const std::string& data, OnComplete action = {});

    std::string GetDeviceKey() const;
    std::string GetDeviceAdvertisingId() const;
    int GetDevicePlatform() const;
    std::string GetGameKey() const;
    std::string GetGameVersion() const;
    std::string GetGameAbTesting() const;

    // Requests posted with an action and not completed yet.
    size_t PendingCount() const { return _requests.size(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    std::string GetAdvertisingId() const;
    e_Platforms GetPlatform() const { return e_Platforms::Android; }
    void OnAdvertisingId(const engine::AdvertisingIdAnswer& answer);
    void DebugLog(std::string_view message) const;
    bool RequestLogsOn() const;

    std::vector<std::pair<std::shared_ptr<engine::WebRequest>, OnComplete>> _requests;
};

} // namespace Holvane::Zelmark
