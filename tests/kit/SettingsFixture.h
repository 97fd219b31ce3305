#pragma once
// A kit object with the managers the settings windows use (no sound clips), built as its
// template builds it, so the settings manager makes its window at creation.
#include "Zelmark/Scripts/AdsManager.h"
#include "Zelmark/Scripts/HVConfig.h"
#include "Zelmark/Scripts/HVDataManager.h"
#include "Zelmark/Scripts/HVManager.h"
#include "Zelmark/Scripts/I18n/I18nManager.h"
#include "Zelmark/Scripts/I18n/I18nResourcesManager.h"
#include "Zelmark/Scripts/Settings/SettingManager.h"
#include "Zelmark/Scripts/Settings/SettingsDebugWindow.h"
#include "Zelmark/Scripts/Settings/SettingsWindow.h"
#include "Zelmark/Scripts/Sound/SoundManager.h"
#include "Zelmark/Scripts/VibrationManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/services/ads/RecordingAdMediationService.h"
#include "engine/services/ads/RecordingPreBidService.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <memory>

namespace kit_test {

using namespace Holvane::Zelmark;

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        config->gameHvId = "game-key";
        config->Vibration = true;
        config->SoundEffect = true;
        config->SoundMusic = true;
        config->ABSamples = {"fast", "slow"};
    }
    // Values saved by an earlier run are written with ADataManager before this.
    void StartKit() {
        engine::Runtime::BeginBuild();
        kit = engine::GameObject::Create("HVManager");
        kit->AddComponent<SettingManager>();
        kit->AddComponent<SoundManager>();
        kit->AddComponent<VibrationManager>();
        kit->AddComponent<AdsManager>(); // holds the debug window's interstitial delay
        kit->AddComponent<HVDataManager>();
        kit->AddComponent<HVManager>()->hvConfig = config;
        if (withI18n) {
            auto* tables = kit->AddComponent<I18nResourcesManager>();
            kit->AddComponent<I18nManager>()->i18NResourcesManager =
                engine::Ref<I18nResourcesManager>(tables);
        }
        engine::Runtime::EndBuild({kit});
        h.Step();
    }
    // A later run on the same store: the old kit object goes first.
    void RestartKit() {
        if (kit) engine::Object::DestroyImmediate(kit);
        StartKit();
    }
    HVManager& Kit() { return *HVManager::instance(); }
    HVDataManager& Data() { return *Kit().dataManager(); }
    SettingsWindow& Window() { return *Kit().settingManager()->settingsWindow.Get(); }
    SettingsDebugWindow& Debug() { return *Window().debugWindow.Get(); }

    engine::test::Harness h{0.05};
    engine::RecordingAdMediationService mediation;
    engine::RecordingPreBidService preBid;
    // Adds the localisation managers, which load the store's tables.
    bool withI18n = false;
    std::shared_ptr<HVConfig> config = std::make_shared<HVConfig>();
    engine::GameObject* kit = nullptr;
};

} // namespace kit_test
