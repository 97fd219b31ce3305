#pragma once
// Opening an outside page (privacy policy, store page) in the user's browser.
#include <string>

namespace engine {

class ILinkService {
public:
    virtual ~ILinkService() = default;

    virtual void Open(const std::string& url) = 0;

    // Open while the UI handles a tap of the player's: a link opens only from the player's
    // own action, never from code running on its own.
    class UserTapScope {
    public:
        UserTapScope();
        ~UserTapScope();
        UserTapScope(const UserTapScope&) = delete;
        UserTapScope& operator=(const UserTapScope&) = delete;
    };
    static bool InUserTap();

    // The desktop stand-in until a service is set; nullptr goes back to it.
    static ILinkService& Current();
    static void SetCurrent(ILinkService* service);
};

} // namespace engine
