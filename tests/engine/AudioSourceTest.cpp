/*
 * Checks how an AudioSource turns its settings and calls into voices, using the harness's
 * recording audio in steps of 0.1 s. Plays() keeps a record of sounds started, including ones
 * since replaced, while the voice counts show what is active now. Volume is the source's own
 * level; gain also includes the fading with distance to the listener.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

// At 1000 samples a second the length is easy to set: 0.5 s is 500 samples.
std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds) {
    return AudioClip::FromSamples(name, 1000, 1,
                                  std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 100));
}

class AudioSourceTest : public ::testing::Test {
protected:
    // Members are initialised in this order, so the harness exists before the speaker is created.
    test::Harness h{0.1};
    AudioSource* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    std::shared_ptr<AudioClip> half = Clip("Half", 0.5f);
};

} // namespace

TEST_F(AudioSourceTest, PlayRestartsTheMainVoiceWhileOneShotsOverlap) {
    source->SetClip(half);
    source->SetVolume(0.8f);
    source->SetPitch(1.2f);
    source->Play();
    h.Step(2);
    source->Play();
    // The second Play replaced the first voice: one is active although two starts are on record.
    EXPECT_EQ(h.Audio().ActiveVoiceCount(), 1u);
    ASSERT_EQ(h.Audio().Plays().size(), 2u);
    EXPECT_FLOAT_EQ(h.Audio().Plays()[1].volume, 0.8f);
    EXPECT_FLOAT_EQ(h.Audio().Plays()[1].pitch, 1.2f);

    source->PlayOneShot(Clip("Shot", 1.0f), 0.5f);
    source->PlayOneShot(Clip("Shot", 1.0f), 0.5f);
    EXPECT_EQ(source->OneShotCount(), 2);
    EXPECT_EQ(h.Audio().ActiveVoiceCount(), 3u);
    // The source's volume times the one-shot's own scale: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(h.Audio().Plays().back().volume, 0.4f);
    EXPECT_TRUE(h.Audio().Plays().back().oneShot);
}

TEST_F(AudioSourceTest, SoundsEndAfterTheirLengthInRealTimeUnlessLooping) {
    source->SetClip(half);
    source->Play();
    Time::SetTimeScale(0.0f); // audio does not stop with the game
    // 0.3 s leaves the 0.5 s clip playing; three more steps make 0.6 s and end it.
    h.Step(3);
    EXPECT_TRUE(source->IsPlaying());
    h.Step(3);
    EXPECT_FALSE(source->IsPlaying());

    source->SetLoop(true);
    source->Play();
    h.Step(20);
    EXPECT_TRUE(source->IsPlaying());
    // The time scale is static and would carry over into later tests.
    Time::SetTimeScale(1.0f);
}

TEST_F(AudioSourceTest, PauseHoldsEveryVoiceAndStopEndsThem) {
    source->SetClip(half);
    source->Play();
    source->PlayOneShot(half);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    h.Step(10); // a paused voice does not run out
    EXPECT_EQ(h.Audio().PausedVoiceCount(), 2u);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(h.Audio().PausedVoiceCount(), 0u);

    // The application in the background holds the voices; coming back keeps the source's own pause.
    h.Pause();
    EXPECT_EQ(h.Audio().PausedVoiceCount(), 2u);
    // The voices are held, but the source's own flag stays false. Keeping the two apart is what
    // lets Resume start the right voices again.
    EXPECT_FALSE(source->IsPaused());
    h.Resume();
    EXPECT_EQ(h.Audio().PausedVoiceCount(), 0u);
    source->Pause();
    h.Pause();
    h.Resume();
    EXPECT_EQ(h.Audio().PausedVoiceCount(), 2u);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(h.Audio().ActiveVoiceCount(), 0u);
}

TEST_F(AudioSourceTest, ClipChangeDisableAndDestroyEndTheSound) {
    source->SetClip(half);
    source->Play();
    source->SetClip(Clip("Other", 1.0f));
    EXPECT_FALSE(source->IsPlaying());

    source->Play();
    source->SetEnabled(false);
    EXPECT_EQ(h.Audio().ActiveVoiceCount(), 0u);
    source->Play();
    EXPECT_TRUE(h.Log().Contains(LogLevel::Warning, "[Audio] cannot play the disabled source speaker"));
    EXPECT_EQ(h.Audio().ActiveVoiceCount(), 0u);

    source->SetEnabled(true);
    source->PlayOneShot(half);
    Object::Destroy(source->GetGameObject());
    // Destroy is followed by a step before the voices are counted. The fixture's source pointer
    // must not be used after it.
    h.Step();
    EXPECT_EQ(h.Audio().ActiveVoiceCount(), 0u);
}

TEST_F(AudioSourceTest, OneShotsBeyondTheCapReplaceTheOldest) {
    // No step runs in between, so no shot ends by itself and the count is held down by the cap
    // alone.
    for (size_t i = 0; i < AudioSource::MAX_ONE_SHOTS + 3; ++i)
        source->PlayOneShot(half);
    EXPECT_EQ(static_cast<size_t>(source->OneShotCount()), AudioSource::MAX_ONE_SHOTS);
}

TEST_F(AudioSourceTest, SpatialSoundFollowsTheRolloffWithTheListenersDistance) {
    GameObject* camera = GameObject::Create("camera");
    camera->AddComponent<AudioListener>();
    source->GetTransform()->SetPosition({0, 0, 5});
    source->SetMaxDistance(10.0f);
    source->SetRolloff(AudioSource::RolloffMode::Custom);
    source->SetRolloffCurve(AudioRolloffCurve({{0.0f, 1.0f}, {0.5f, 0.25f}, {1.0f, 0.0f}}));
    struct Case {
        float blend;
        float listenerZ;
        float attenuation;
    };
    // The source is at z = 5 with a maximum distance of 10. A listener at 2.5 is 0.25 of the way
    // out, midway between the keys 1 and 0.25, giving 0.625. A blend of 0.5 takes half of the
    // fading: at distance 5 that is 1 - 0.5 * 0.75 = 0.625. At -20 the distance of 25 is past the
    // curve's end.
    for (Case c : {Case{1.0f, 0.0f, 0.25f}, Case{1.0f, 2.5f, 0.625f}, Case{1.0f, -20.0f, 0.0f},
                   Case{0.5f, 0.0f, 0.625f}, Case{0.0f, -20.0f, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << "blend " << c.blend << " listener at " << c.listenerZ);
        camera->GetTransform()->SetPosition({0, 0, c.listenerZ});
        source->SetSpatialBlend(c.blend);
        source->PlayOneShot(half, 0.8f);
        EXPECT_NEAR(h.Audio().Plays().back().gain, 0.8f * c.attenuation, 1e-5f);
        EXPECT_FLOAT_EQ(h.Audio().Plays().back().volume, 0.8f);
    }

    // A moving listener is followed while the sound plays.
    source->SetSpatialBlend(1.0f);
    source->SetLoop(true);
    source->SetClip(half);
    source->Play();
    // The last case left the listener at -20, out of range, so the loop starts silent.
    EXPECT_NEAR(h.Audio().Plays().back().gain, 0.0f, 1e-5f);
    camera->GetTransform()->SetPosition({0, 0, 5});
    h.Step();
    auto voices = h.Audio().ActiveVoices();
    // The one-shots from the cases above are still playing, so the voice is picked by its loop
    // flag.
    auto loop = std::find_if(voices.begin(), voices.end(), [](auto& v) { return v.loop; });
    ASSERT_NE(loop, voices.end());
    EXPECT_FLOAT_EQ(loop->gain, 1.0f);
    EXPECT_FLOAT_EQ(h.Audio().ListenerPosition().z, 5.0f);
}

TEST(AudioRolloffTest, BuiltInModesFadeBetweenMinAndMaxDistance) {
    test::Harness h;
    auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
    s->SetSpatialBlend(1.0f);
    s->SetMinDistance(2.0f);
    s->SetMaxDistance(10.0f);
    EXPECT_FLOAT_EQ(s->Attenuation(1.0f), 1.0f);
    // The default mode gives minDistance / distance: 2 / 4 = 0.5. Nearer than the minimum it stays
    // at 1.
    EXPECT_FLOAT_EQ(s->Attenuation(4.0f), 0.5f);
    EXPECT_FLOAT_EQ(s->Attenuation(40.0f), 0.2f); // held at the maximum distance
    s->SetRolloff(AudioSource::RolloffMode::Linear);
    // Linear falls from the minimum to the maximum distance: (10 - 6) / (10 - 2) = 0.5, and 0
    // beyond.
    EXPECT_FLOAT_EQ(s->Attenuation(6.0f), 0.5f);
    EXPECT_FLOAT_EQ(s->Attenuation(12.0f), 0.0f);
}
