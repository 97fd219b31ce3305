#pragma once
// The desktop build's links: web addresses only, asked for by the player's tap, handed to the
// desktop's opener (xdg-open, the address as its one argument) once the run allows it (a
// windowed run the player drives); otherwise the address is logged for the user to open.
#include "engine/services/links/ILinkService.h"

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
