#pragma once
// The pre-bid stand-in of the desktop build: every request is answered on the next frame
// with a placeholder bid that names its slot.
#include "engine/services/ads/IPreBidService.h"

namespace engine {

class DesktopPreBidService final : public IPreBidService {
public:
    void Initialize(const std::string& appId) override;
    void SetUseGeoLocation(bool enabled) override;
    void Load(Request& request, Success onSuccess, Failure onFailure) override;
    void DestroyFetchManager(const Request& request) override;

private:
    int _nextId = 0;
};

} // namespace engine
