#pragma once
// The desktop web client over libcurl's multi interface: every transfer runs inside
// Poll, so nothing blocks and nothing needs a thread. TLS certificates and host names are
// always verified; plain http is refused except to this machine (a local server).
#include "engine/platform/IWebClient.h"

#include <memory>

namespace engine {

struct WebClientOptions {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    size_t maxAnswerBytes = 4 * 1024 * 1024;
};

class CurlWebClient final : public IWebClient {
public:
    explicit CurlWebClient(WebClientOptions options = {});
    ~CurlWebClient() override;
    CurlWebClient(const CurlWebClient&) = delete;
    CurlWebClient& operator=(const CurlWebClient&) = delete;

    void Send(std::shared_ptr<WebRequest> request) override;
    void Poll() override;
    void Flush(double maxSeconds) override;
    size_t PendingCount() const override;

    // Why `url` may not be sent (a scheme other than http or https, plain http to another
    // machine, or no host); empty when it may.
    static std::string RefusalReason(const std::string& url);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace engine
