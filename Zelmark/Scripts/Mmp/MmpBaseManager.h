#pragma once
// Base of an attribution manager: started by the fan-out, then told named events and consent.
#include "Zelmark/Scripts/BaseManager.h"

#include <string>

namespace Holvane::Zelmark {

class MmpBaseManager : public BaseManager {
public:
    virtual void Init() {}
    virtual void SendEvent(const std::string& /*eventName*/) {}
    virtual void SetConsent(bool /*consent*/) {}
};

} // namespace Holvane::Zelmark
