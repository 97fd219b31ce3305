/*
 * Checks which haptics the vibration manager fires and when it holds them back. Requests pass the
 * configuration switch and the saved switch, then a repeat guard measured in game time, and the
 * harness records those that get through. The fixture builds a kit with the vibration, data and
 * main managers and runs one frame before each test.
 */
#include "Zelmark/Scripts/VibrationManager.h"
#include "Zelmark/Scripts/HVConfig.h"
#include "Zelmark/Scripts/HVDataManager.h"
#include "Zelmark/Scripts/HVManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/services/haptics/IHaptics.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Holvane::Zelmark;
using engine::HapticPreset;

namespace {

// The configuration stays shared with the running kit, so a test can switch vibration off and on
// without a rebuild. Frames are 0.01 s, shorter than the usual guard of 0.03 s.
class VibrationManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        config->Vibration = true;
        engine::Runtime::BeginBuild();
        engine::GameObject* kit = engine::GameObject::Create("HVManager");
        kit->AddComponent<VibrationManager>();
        kit->AddComponent<HVDataManager>();
        kit->AddComponent<HVManager>()->hvConfig = config;
        engine::Runtime::EndBuild({kit});
        h.Step();
    }
    VibrationManager& Vibration() { return *HVManager::instance()->vibrationManager(); }
    HVDataManager& Data() { return *HVManager::instance()->dataManager(); }
    // Counts presets and custom patterns together; the cast lets it be compared with plain int
    // values.
    int Fired() { return static_cast<int>(h.Haptics().Fired().size()); }

    engine::test::Harness h{0.01};
    std::shared_ptr<HVConfig> config = std::make_shared<HVConfig>();
};

} // namespace

TEST_F(VibrationManagerTest, EachPresetFiresUnderItsOwnGuard) {
    using Call = void (VibrationManager::*)(float, const std::string&);
    // Default arguments do not apply through member pointers, so the loop passes the guard and the
    // key itself.
    const std::pair<Call, HapticPreset> presets[] = {
        {&VibrationManager::Selection, HapticPreset::Selection},
        {&VibrationManager::Success, HapticPreset::Success},
        {&VibrationManager::Warning, HapticPreset::Warning},
        {&VibrationManager::Failure, HapticPreset::Failure},
        {&VibrationManager::LightImpact, HapticPreset::LightImpact},
        {&VibrationManager::MediumImpact, HapticPreset::MediumImpact},
        {&VibrationManager::HeavyImpact, HapticPreset::HeavyImpact},
        {&VibrationManager::RigidImpact, HapticPreset::RigidImpact},
        {&VibrationManager::SoftImpact, HapticPreset::SoftImpact},
    };
    // All in one frame: no preset blocks another.
    for (auto [call, preset] : presets) {
        (Vibration().*call)(0.03f, "");
        (Vibration().*call)(0.03f, "");
        // The second call in the same frame is refused. The key is the same for all nine, so the
        // guard must also depend on the preset, or only the first preset would fire.
        EXPECT_EQ(h.Haptics().CountOf(preset), 1) << engine::HapticPresetName(preset);
    }
    EXPECT_EQ(Fired(), 9);
}

TEST_F(VibrationManagerTest, RepeatGuardRunsOnGameTimePerKey) {
    h.StepSeconds(10.0 - engine::Time::GameTimeD());
    Vibration().LightImpact();
    h.Step(); // 10.01
    Vibration().LightImpact();
    Vibration().LightImpact(0.03f, "other");
    // At 10.01 the default key is still blocked by the call at 10.00, while the key other has its
    // own guard and fires, making two.
    EXPECT_EQ(h.Haptics().CountOf(HapticPreset::LightImpact), 2);
    h.Step(2); // 10.03
    Vibration().LightImpact();
    EXPECT_EQ(h.Haptics().CountOf(HapticPreset::LightImpact), 3);
    EXPECT_NEAR(h.Haptics().Fired().back().gameTime, 10.03, 1e-3);

    engine::Time::SetTimeScale(0.0f);
    h.Step(10);
    Vibration().LightImpact();
    // Game time does not move at scale 0, so ten more frames do not open the guard.
    EXPECT_EQ(h.Haptics().CountOf(HapticPreset::LightImpact), 3);
    // The time scale is global and would otherwise slow or stop later tests.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(VibrationManagerTest, CustomPatternGuardsUnderTheBareKey) {
    Vibration().CustomVibration(0.7f, 0.2f, 0.5f, 0.03f, "hit");
    Vibration().LightImpact(0.03f, "hit");
    Vibration().CustomVibration(0.7f, 0.2f, 0.5f, 0.03f, "hit");
    // The pattern is guarded under hit alone and LightImpact under an id of its own, so the first
    // two calls both fire although they share a key. The third repeats the first and is refused.
    ASSERT_EQ(Fired(), 2);
    const auto& custom = h.Haptics().Fired()[0];
    EXPECT_FALSE(custom.preset.has_value());
    EXPECT_FLOAT_EQ(custom.amplitude, 0.7f);
    EXPECT_FLOAT_EQ(custom.frequency, 0.2f);
    EXPECT_FLOAT_EQ(custom.duration, 0.5f);
}

TEST_F(VibrationManagerTest, SmartImpactPicksThePresetByStrength) {
    const std::pair<float, HapticPreset> cases[] = {{0.7f, HapticPreset::HeavyImpact},
                                                    {0.66f, HapticPreset::MediumImpact},
                                                    {0.34f, HapticPreset::MediumImpact},
                                                    {0.33f, HapticPreset::LightImpact},
                                                    {0.0f, HapticPreset::LightImpact}};
    // The pairs sit close to the limits: 0.66 is still medium and 0.7 heavy, 0.33 is still light
    // and 0.34 medium. Some presets repeat within the same frame, which needs the guard of 0
    // passed below.
    for (auto [impact, preset] : cases) {
        // Emptying the record makes the current request entry 0 in every case.
        h.Haptics().Clear();
        Vibration().SmartImpact(impact, 0.0f);
        ASSERT_EQ(Fired(), 1) << impact;
        EXPECT_EQ(h.Haptics().Fired()[0].preset, preset) << impact;
    }
}

TEST_F(VibrationManagerTest, SwitchedOffFiresNothingAndStoresNothing) {
    // The configuration switch and the saved switch are tested in turn, each with the other one
    // on.
    config->Vibration = false;
    Vibration().HeavyImpact();
    EXPECT_EQ(Fired(), 0);

    config->Vibration = true;
    Data().SetVibration(false);
    Vibration().HeavyImpact();
    Vibration().CustomVibration(1, 1, 1);
    EXPECT_EQ(Fired(), 0);
    // No guard was stored, so turning the switch on lets the next request through at once.
    Data().SetVibration(true);
    // No frame has passed since the refused requests, so a guard stored by one of them would block
    // this call.
    Vibration().HeavyImpact();
    EXPECT_EQ(Fired(), 1);
}
