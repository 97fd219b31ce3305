#pragma once
// The attribution stand-in of the desktop build: calls go to the debug log, and the
// deep-link question is answered at once, without campaign values, from a worker thread
// as the phone's service does.
#include "engine/services/attribution/IAttributionService.h"

namespace engine {

class DesktopAttributionService final : public IAttributionService {
public:
    void Start(std::string_view apiKey) override;
    void SetCustomerUserId(std::string_view id) override;
    void Connect() override;
    void SendEvent(std::string_view name) override;
    void GetDeferredDeeplink(DeeplinkCallback callback) override;
    void OptIn() override;
    void OptOut() override;
    void SubscribeMediationImpressions() override;
};

} // namespace engine
