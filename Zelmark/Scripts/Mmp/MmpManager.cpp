#include "Zelmark/Scripts/Mmp/MmpManager.h"

#include "Zelmark/Scripts/HVManager.h"

#include "engine/core/Registry.h"

namespace Holvane::Zelmark {

namespace {

const auto reg = engine::Reflect<MmpManager>("MmpManager").Base<BaseManager>().Order(-15);

} // namespace

void MmpManager::Awake() { RegisterSlot(this); }

void MmpManager::Init() {
    OnMmpsInit.Raise();
    _isInit = true;
}

void MmpManager::SendEvent(const std::string& eventName) { _sentEvents.push_back(eventName); }

} // namespace Holvane::Zelmark
