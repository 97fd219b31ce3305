#pragma once
// The fan-out over the attribution managers in use: it starts them once the advertising
// manager reports the mediation service ready, forwards events and consent to them, and
// announces each start.
#include "Zelmark/Scripts/BaseManager.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace Holvane::Zelmark {

class MmpBaseManager;
class TenjinManager;

class MmpManager : public BaseManager {
public:
    // Raised at the end of every Init.
    engine::Event<> OnMmpsInit;
    // The attribution adapter on the kit object; set in the kit template.
    engine::Ref<TenjinManager> tenjinManager;

    void Init();
    // Forwarded whether or not the managers have started; each decides what to do.
    void SendEvent(const std::string& eventName);
    void SetConsent(bool consent);
    bool IsInit() const { return _isInit; }

protected:
    void Awake() override;

private:
    std::vector<engine::Ref<MmpBaseManager>> _mmps;
    bool _isInit = false;
};

} // namespace Holvane::Zelmark
