#pragma once
// A test fake of the web client: installs itself while it lives, keeps every request it
// is sent, and leaves each in progress until the test answers or fails it.
#include "engine/platform/IWebClient.h"

#include <string>
#include <vector>

namespace engine {

class RecordingWebClient final : public IWebClient {
public:
    RecordingWebClient();
    ~RecordingWebClient() override;
    RecordingWebClient(const RecordingWebClient&) = delete;
    RecordingWebClient& operator=(const RecordingWebClient&) = delete;

    void Send(std::shared_ptr<WebRequest> request) override { _requests.push_back(std::move(request)); }
    void Poll() override {}
    void Flush(double /*maxSeconds*/) override { ++_flushes; }
    size_t PendingCount() const override;

    const std::vector<std::shared_ptr<WebRequest>>& Requests() const { return _requests; }
    // A status of 400 and above ends it as a protocol error.
    void Answer(size_t index, long status, std::string body = {});
    void FailConnection(size_t index, std::string error = "Cannot connect to destination host");
    int Flushes() const { return _flushes; }
    void Clear() { _requests.clear(); }

private:
    std::vector<std::shared_ptr<WebRequest>> _requests;
    int _flushes = 0;
};

} // namespace engine
