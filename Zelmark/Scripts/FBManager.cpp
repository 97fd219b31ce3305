/*
 * Starts the social service if an app id is configured, reports the app's activation and stops
 * game time while the game is hidden.
 */
#include "Zelmark/Scripts/FBManager.h"

#include "Zelmark/Scripts/HVManager.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/services/social/ISocialService.h"

namespace Holvane::Zelmark {

namespace {

const auto reg = engine::Reflect<FBManager>("FBManager").Base<BaseManager>().Order(-15);

} // namespace

void FBManager::Awake() {
    RegisterSlot(this);
    HVManager* kit = hvManager();
    if (!kit || !kit->hvConfig || kit->hvConfig->FbAppId.empty()) {
        HVConfig::LogWarning("[Facebook] not init");
        return;
    }
    _isEnable = true;
    engine::ISocialService& social = engine::ISocialService::Current();
    // An already initialised service needs no second Init, so activation follows directly.
    if (social.IsInitialized()) {
        InitCallback();
        return;
    }
    // The callbacks may run after this component is gone, so they capture a reference and check
    // it, not a bare this.
    engine::Ref<FBManager> self(this);
    social.Init(
        [self] {
            if (FBManager* manager = self.Get()) manager->InitCallback();
        },
        [self](bool isGameShown) {
            if (FBManager* manager = self.Get()) manager->OnHide(isGameShown);
        });
}

void FBManager::InitCallback() {
    if (!_isEnable) return;
    engine::ISocialService& social = engine::ISocialService::Current();
    if (social.IsInitialized())
        social.ActivateApp();
    else
        engine::Log::Warning("Failed to Initialize the Facebook SDK");
}

void FBManager::OnHide(bool isGameShown) {
    // Showing the game sets the scale to exactly 1, whatever it was before hiding.
    if (_isEnable) engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

} // namespace Holvane::Zelmark
