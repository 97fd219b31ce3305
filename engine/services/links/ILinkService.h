#pragma once
// Opening an outside page (privacy policy, store page) in the user's browser.
#include "engine/input/UserTapScope.h"

#include <string>

namespace engine {

class ILinkService {
public:
    virtual ~ILinkService() = default;

    virtual void Open(const std::string& url) = 0;

    // Open while the UI handles a tap of the player's: a link opens only from the player's
    // own action, never from code running on its own. The UI marks the tap.
    using UserTapScope = engine::UserTapScope;
    static bool InUserTap() { return UserTapScope::Active(); }

    // The desktop stand-in until a service is set; nullptr goes back to it.
    static ILinkService& Current();
    static void SetCurrent(ILinkService* service);
};

} // namespace engine
