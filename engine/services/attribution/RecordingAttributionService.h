#pragma once
// A test fake of the attribution service: installs itself while it lives, keeps every
// call, and holds deep-link questions until the test answers them (from any thread).
#include "engine/services/attribution/IAttributionService.h"

#include <mutex>
#include <string>
#include <vector>

namespace engine {

class RecordingAttributionService final : public IAttributionService {
public:
    RecordingAttributionService();
    ~RecordingAttributionService() override;
    RecordingAttributionService(const RecordingAttributionService&) = delete;
    RecordingAttributionService& operator=(const RecordingAttributionService&) = delete;

    void Start(std::string_view apiKey) override;
    void SetCustomerUserId(std::string_view id) override { _customerUserId = id; }
    void Connect() override { ++_connects; }
    void SendEvent(std::string_view name) override { _events.emplace_back(name); }
    void GetDeferredDeeplink(DeeplinkCallback callback) override;
    void OptIn() override { _consents.push_back(true); }
    void OptOut() override { _consents.push_back(false); }
    void SubscribeMediationImpressions() override { _mediationImpressions = true; }

    // Runs every pending deep-link callback with `answer`, on the calling thread.
    void AnswerDeeplink(const DeeplinkAnswer& answer);
    size_t PendingDeeplinks() const;

    int Starts() const { return _starts; }
    const std::string& ApiKey() const { return _apiKey; }
    const std::string& CustomerUserId() const { return _customerUserId; }
    int Connects() const { return _connects; }
    const std::vector<std::string>& Events() const { return _events; }
    // true for each opt-in, false for each opt-out, in call order.
    const std::vector<bool>& Consents() const { return _consents; }
    bool TakesMediationImpressions() const { return _mediationImpressions; }

private:
    int _starts = 0;
    std::string _apiKey;
    std::string _customerUserId;
    int _connects = 0;
    std::vector<std::string> _events;
    std::vector<bool> _consents;
    bool _mediationImpressions = false;
    mutable std::mutex _mutex;
    std::vector<DeeplinkCallback> _deeplinks;
};

} // namespace engine
