#pragma once
// Web requests without blocking the frame: a client starts requests and the frame loop
// polls it every frame; a request shows its outcome once done. At quit (the runtime's
// reset) the transfers still under way get a short bounded flush, then are dropped.
// The desktop client is libcurl's; tests swap in a recording fake.
#include "engine/platform/WebRequest.h"

#include <cstddef>
#include <memory>

namespace engine {

class IWebClient {
public:
    static constexpr double QUIT_FLUSH_SECONDS = 2.0;

    virtual ~IWebClient() = default;

    // Done at once (as a connection error) when the request cannot be started.
    virtual void Send(std::shared_ptr<WebRequest> request) = 0;
    virtual void Poll() = 0;
    // Waits at most maxSeconds for the transfers under way; the rest end as connection errors.
    virtual void Flush(double maxSeconds) = 0;
    virtual size_t PendingCount() const = 0;

    // The desktop client until one is set; nullptr goes back to it.
    static IWebClient& Current();
    static void SetCurrent(IWebClient* client);
    static bool IsCurrent(const IWebClient* client);
};

} // namespace engine
