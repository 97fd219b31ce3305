#pragma once
// A test fake of the advertising-identifier service: installs itself while it lives and
// holds every request until the test answers, from whichever thread it likes.
#include "engine/services/advertisingid/IAdvertisingIdService.h"

#include <mutex>
#include <vector>

namespace engine {

class RecordingAdvertisingIdService final : public IAdvertisingIdService {
public:
    RecordingAdvertisingIdService();
    ~RecordingAdvertisingIdService() override;
    RecordingAdvertisingIdService(const RecordingAdvertisingIdService&) = delete;
    RecordingAdvertisingIdService& operator=(const RecordingAdvertisingIdService&) = delete;

    void RequestAdvertisingId(Callback callback) override;

    int RequestCount() const;
    // Answers every request still waiting, on the calling thread.
    void Answer(const AdvertisingIdAnswer& answer);

private:
    mutable std::mutex _mutex;
    std::vector<Callback> _waiting;
    int _requests = 0;
};

} // namespace engine
