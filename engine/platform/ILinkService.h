#pragma once
// Opening an outside page (privacy policy, store page) in the user's browser.
#include <string>

namespace engine {

class ILinkService {
public:
    virtual ~ILinkService() = default;

    virtual void Open(const std::string& url) = 0;

    // The desktop stand-in until a service is set; nullptr goes back to it.
    static ILinkService& Current();
    static void SetCurrent(ILinkService* service);
};

} // namespace engine
