#pragma once
// A test fake of the link service: installs itself while it lives and keeps every address.
#include "engine/platform/ILinkService.h"

#include <string>
#include <vector>

namespace engine {

class RecordingLinkService final : public ILinkService {
public:
    RecordingLinkService();
    ~RecordingLinkService() override;
    RecordingLinkService(const RecordingLinkService&) = delete;
    RecordingLinkService& operator=(const RecordingLinkService&) = delete;

    void Open(const std::string& url) override { _opened.push_back(url); }
    const std::vector<std::string>& Opened() const { return _opened; }

private:
    std::vector<std::string> _opened;
};

} // namespace engine
