/*
 * Keeps the list of attribution adapters and passes calls on to those still alive. Awake builds
 * the list from the config, so it has to run before Init. With MmpTenjin off the list stays empty
 * and SendEvent and SetConsent reach nobody, yet Init still raises OnMmpsInit.
 */
#include "Zelmark/Scripts/Mmp/MmpManager.h"

#include "Zelmark/Scripts/HVManager.h"
#include "Zelmark/Scripts/Mmp/TenjinManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace Holvane::Zelmark {

namespace {

const auto reg = engine::Reflect<MmpManager>("MmpManager")
                     .Base<BaseManager>()
                     .Order(-15)
                     .Field("tenjinManager", &MmpManager::tenjinManager);

} // namespace

void MmpManager::Awake() {
    RegisterSlot(this);
    HVManager* kit = hvManager();
    // No kit, no config or the switch being off leave the list empty without a log line; a switch
    // that is on with no adapter set is logged as an error.
    if (!kit || !kit->hvConfig || !kit->hvConfig->MmpTenjin) return;
    if (tenjinManager)
        _mmps.emplace_back(tenjinManager.Get());
    else
        engine::Log::Error("[Mmp] MmpTenjin is on but the kit sets no tenjinManager; attribution is off");
}

void MmpManager::Init() {
    for (const auto& ref : _mmps) {
        MmpBaseManager* mmp = ref.Get();
        if (!mmp) continue;
        // An inactive adapter wakes here, so it is created before it is started.
        mmp->GetGameObject()->SetActive(true);
        mmp->Init();
    }
    OnMmpsInit.Raise();
    _isInit = true;
}

void MmpManager::SendEvent(const std::string& eventName) {
    for (const auto& ref : _mmps)
        if (MmpBaseManager* mmp = ref.Get()) mmp->SendEvent(eventName);
}

void MmpManager::SetConsent(bool consent) {
    for (const auto& ref : _mmps)
        if (MmpBaseManager* mmp = ref.Get()) mmp->SetConsent(consent);
}

} // namespace Holvane::Zelmark
