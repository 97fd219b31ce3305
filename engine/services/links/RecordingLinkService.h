#pragma once
// A test fake of the link service: installs itself while it lives and keeps every address.
#include "engine/services/links/ILinkService.h"

#include <string>
#include <vector>

namespace engine {

class RecordingLinkService final : public ILinkService {
public:
    RecordingLinkService();
    ~RecordingLinkService() override;
    RecordingLinkService(const RecordingLinkService&) = delete;
    RecordingLinkService& operator=(const RecordingLinkService&) = delete;

    void Open(const std::string& url) override {
        _opened.push_back(url);
        _fromTap.push_back(InUserTap());
    }
    const std::vector<std::string>& Opened() const { return _opened; }
    // For each address, whether it was asked for while a tap of the player's was handled.
    const std::vector<bool>& FromTap() const { return _fromTap; }

private:
    std::vector<std::string> _opened;
    std::vector<bool> _fromTap;
};

} // namespace engine
