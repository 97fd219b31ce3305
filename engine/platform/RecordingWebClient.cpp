/*
 * Lets a test play the server: it ends a waiting request by its index in sending order, through
 * WebRequest::Finish, which ignores a second outcome.
 */
#include "engine/platform/RecordingWebClient.h"

#include <algorithm>

namespace engine {

RecordingWebClient::RecordingWebClient() { SetCurrent(this); }

RecordingWebClient::~RecordingWebClient() {
    // A client installed since then stays current.
    if (IsCurrent(this)) SetCurrent(nullptr);
}

size_t RecordingWebClient::PendingCount() const {
    return static_cast<size_t>(
        std::count_if(_requests.begin(), _requests.end(), [](const auto& r) { return !r->IsDone(); }));
}

// An index past the end is ignored. Status 404 gives ProtocolError with the error "HTTP 404" and
// still keeps the body.
void RecordingWebClient::Answer(size_t index, long status, std::string body) {
    if (index >= _requests.size()) return;
    auto result = status >= 400 ? WebRequest::Result::ProtocolError : WebRequest::Result::Success;
    _requests[index]->Finish(result, status, std::move(body),
                             status >= 400 ? "HTTP " + std::to_string(status) : std::string());
}

void RecordingWebClient::FailConnection(size_t index, std::string error) {
    if (index < _requests.size())
        _requests[index]->Finish(WebRequest::Result::ConnectionError, 0, {}, std::move(error));
}

} // namespace engine
