/*
 * Plays the presets from 0 through SoftImpact and one constant pattern without a controller; after
 * the controller check, merely returning is the pass.
 */
#include "engine/services/haptics/DesktopHaptics.h"
#include "engine/services/haptics/IHaptics.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(DesktopHapticsTest, WithoutAControllerEveryPatternIsANoOp) {
    DesktopHaptics haptics;
    EXPECT_FALSE(haptics.HasController());
    for (int p = 0; p <= static_cast<int>(HapticPreset::SoftImpact); ++p)
        haptics.Play(static_cast<HapticPreset>(p));
    haptics.PlayConstant(0.5f, 0.5f, 0.1f);
}
