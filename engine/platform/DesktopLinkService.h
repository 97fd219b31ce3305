#pragma once
// The desktop build's links: web addresses only, handed to the desktop's opener only once
// the user has allowed it; otherwise the address is logged for the user to open.
#include "engine/platform/ILinkService.h"

namespace engine {

class DesktopLinkService final : public ILinkService {
public:
    void Open(const std::string& url) override;

    void SetUserAllowsOpening(bool allowed) { _allowed = allowed; }
    bool UserAllowsOpening() const { return _allowed; }
    // http and https addresses without spaces or control characters.
    static bool IsWebAddress(const std::string& url);

private:
    bool _allowed = false;
};

} // namespace engine
