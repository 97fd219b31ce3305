#pragma once
// A test fake of the pre-bid service: installs itself while it lives, keeps every request
// with its callbacks, and answers one when the test says so.
#include "engine/services/ads/IPreBidService.h"

#include <string>
#include <vector>

namespace engine {

class RecordingPreBidService final : public IPreBidService {
public:
    struct Pending {
        Request request;
        Success onSuccess;
        Failure onFailure;
    };

    RecordingPreBidService();
    ~RecordingPreBidService() override;
    RecordingPreBidService(const RecordingPreBidService&) = delete;
    RecordingPreBidService& operator=(const RecordingPreBidService&) = delete;

    void Initialize(const std::string& appId) override;
    void SetUseGeoLocation(bool enabled) override { useGeoLocation = enabled; }
    void Load(Request& request, Success onSuccess, Failure onFailure) override;
    void DestroyFetchManager(const Request& request) override;

    const std::vector<Pending>& Requests() const { return _requests; }
    // Runs the callback of request `index`; false when there is no such request.
    bool Succeed(size_t index, const Json& content);
    bool Fail(size_t index, const Json& error);

    std::string appId;
    bool useGeoLocation = false;
    std::vector<int> destroyedFetchManagers;

private:
    std::vector<Pending> _requests;
};

} // namespace engine
