/*
 * Plays a flat and a spatial voice through a real OpenAL device and checks that pausing, stopping
 * one voice and stopping them together change what counts as active.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/OpenALAudioBackend.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

// ALSOFT_DRIVERS=null gives a silent device in the test environment; elsewhere the default one.
TEST(OpenALAudioBackendTest, PlaysPausesAndStopsOnARealDevice) {
    auto backend = OpenALAudioBackend::Open();
    if (!backend) GTEST_SKIP() << "no OpenAL device";
    auto clip = AudioClip::FromSamples("Tone", 22050, 1, std::vector<int16_t>(22050, 1000));
    AudioVoiceParams params;
    // The clip lasts 1 s. Looping keeps a voice from running out by itself, so an inactive one was
    // stopped.
    params.loop = true;
    VoiceId a = backend->Start(clip, params);
    params.spatial = true;
    params.position = {1, 0, 2};
    VoiceId b = backend->Start(clip, params);
    // A voice id of 0 means that nothing was started.
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_TRUE(backend->IsActive(a));
    backend->SetPaused(a, true);
    backend->Tick(0.1f);
    EXPECT_TRUE(backend->IsActive(a)); // paused, not ended
    backend->Stop(a);
    EXPECT_FALSE(backend->IsActive(a));
    EXPECT_TRUE(backend->IsActive(b));
    backend->StopAll();
    EXPECT_FALSE(backend->IsActive(b));
}
