#pragma once
// The attribution fan-out as far as the kit's milestones reach it: named events, and the
// announcement that the attribution services have started.
#include "Zelmark/Scripts/BaseManager.h"

#include "engine/core/Event.h"

#include <string>
#include <vector>

namespace Holvane::Zelmark {

class MmpManager : public BaseManager {
public:
    // Raised each time the attribution services have been started.
    engine::Event<> OnMmpsInit;

    // Starts the attribution services, then raises OnMmpsInit.
    void Init();
    bool IsInit() const { return _isInit; }
    void SendEvent(const std::string& eventName);
    const std::vector<std::string>& SentEvents() const { return _sentEvents; }

protected:
    void Awake() override;

private:
    std::vector<std::string> _sentEvents;
    bool _isInit = false;
};

} // namespace Holvane::Zelmark
