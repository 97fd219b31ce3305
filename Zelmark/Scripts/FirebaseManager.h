#pragma once
// Switches the analytics service's collection on once the service has checked what it
// needs on the device, whatever that check found.
#include "Zelmark/Scripts/BaseManager.h"

namespace Holvane::Zelmark {

class FirebaseManager : public BaseManager {
protected:
    void Start() override;
};

} // namespace Holvane::Zelmark
