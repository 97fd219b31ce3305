/*
 * Loads the rendered sound effects from the build's resource folder and checks that they exist,
 * carry their name, have a sensible length and are loud enough. Names are collected first, single
 * effects and then numbered series, and one loop tests them.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

// The build renders these; the game plays them by name.
TEST(SoundEffectFilesTest, EveryEffectTheGamePlaysIsBuiltAndAudible) {
    std::vector<std::string> names = {"Win",        "Lose",      "MindControl", "ButtonPush",
                                      "Jump",       "Grow",      "BigFootstep", "Pickup",
                                      "CrateBreak", "WallBreak", "Explosion",   "Splash",
                                      "Thunder",    "Meteor",    "BlackHole",   "Mutation"};
    // Adds stem1 up to stemN, without leading zeros: "Punch" with 3 gives Punch1, Punch2 and
    // Punch3.
    auto series = [&](const std::string& stem, int count) {
        for (int i = 1; i <= count; ++i)
            names.push_back(stem + std::to_string(i));
    };
    series("Punch", 3);
    series("DeathMan", 11);
    series("Footstep_Concrete", 4);
    series("SwordSwipe", 4);

    const std::filesystem::path folder =
        std::filesystem::path(HOLVANE_BUILD_RESOURCES_DIR) / "Sounds" / "Effects";
    for (auto& name : names) {
        SCOPED_TRACE(name);
        auto clip = AudioClip::LoadWav(folder / (name + ".wav"));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), name);
        EXPECT_GT(clip->Length(), 0.05f);
        EXPECT_LT(clip->Length(), 3.0f);
        int peak = 0;
        for (int16_t s : clip->Samples())
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        // Samples are 16-bit, so the largest is 32767 and the loudest point must exceed about 61
        // percent of that.
        EXPECT_GT(peak, 20000);
    }
}
