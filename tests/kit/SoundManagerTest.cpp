/*
 * Checks how the sound manager turns requests into audio sources, using the plays and log lines
 * the harness records. An effect request first passes the configuration switch, the saved switch
 * and the saved volume, then the clip lookup, and ends at a source kept under the clip name joined
 * with the caller's key, each with its own repeat guard. Music uses a single looping source with
 * its own volume and switch. The fixture builds a small kit and runs one frame before each test;
 * the last test loads the kit's template instead.
 */
#include "Zelmark/Scripts/Sound/SoundManager.h"
#include "Zelmark/Scripts/HVBootstrapper.h"
#include "Zelmark/Scripts/HVConfig.h"
#include "Zelmark/Scripts/HVDataManager.h"
#include "Zelmark/Scripts/HVManager.h"
#include "Zelmark/Scripts/Sound/SoundElement.h"
#include "Zelmark/Scripts/Sound/SoundResourcesManager.h"
#include "Zelmark/Scripts/VibrationManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/services/haptics/IHaptics.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Holvane::Zelmark;

namespace {

// Holds a kit with just the sound, data and main managers. The configuration is shared with the
// kit, so a test can flip a switch on the running kit and see the next request obey it.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        config->SoundEffect = true;
        config->SoundMusic = true;
        // The sound element template and the configuration are assigned before EndBuild, so both
        // are in place when the kit runs its first frame.
        engine::Runtime::BeginBuild();
        kit = engine::GameObject::Create("HVManager");
        kit->AddComponent<SoundManager>()->pfSoundElement =
            engine::Resources::Load<engine::Template>("Sounds/SoundElement");
        kit->AddComponent<HVDataManager>();
        kit->AddComponent<HVManager>()->hvConfig = config;
        engine::Runtime::EndBuild({kit});
        h.Step();
    }
    SoundManager& Sound() { return *HVManager::instance()->soundManager(); }
    HVDataManager& Data() { return *HVManager::instance()->dataManager(); }
    // The clips sit on a child object that the kit makes for itself, since SetUp adds none. Tests
    // use this to reach the clip maps.
    SoundResourcesManager& Clips() {
        return *kit->FindChild("SoundResourcesManager")->GetComponent<SoundResourcesManager>();
    }
    // Counts direct children of the kit, so a spatial source under another parent is not included.
    // Each comparison adds 1 or 0.
    int SourcesNamed(const std::string& name) const {
        int n = 0;
        for (size_t i = 0; i < kit->ChildCount(); ++i)
            n += kit->Child(i)->Name() == name;
        return n;
    }

    // Frames of 0.01 s let the repeat guards be followed frame by frame.
    engine::test::Harness h{0.01};
    std::shared_ptr<HVConfig> config = std::make_shared<HVConfig>();
    engine::GameObject* kit = nullptr;
};

} // namespace

TEST_F(SoundManagerTest, ClipsOfBothFoldersAreLoadedAtCreation) {
    EXPECT_NE(Sound().GetEffectAudioClip("Jump"), nullptr);
    EXPECT_NE(Sound().GetEffectAudioClip("DeathMan11"), nullptr);
    // An unknown name gives null from the lookup.
    EXPECT_EQ(Sound().GetEffectAudioClip("Nope"), nullptr);
}

TEST_F(SoundManagerTest, RepeatGuardRunsOnGameTime) {
    // Brings the game clock to 10 s however much time SetUp has used, so the times below can be
    // read directly.
    h.StepSeconds(10.0 - engine::Time::GameTimeD());
    ASSERT_NEAR(engine::Time::GameTimeD(), 10.0, 1e-3);
    engine::AudioSource* first = Sound().PlayEffect("Jump", 1, 1.1f, "");
    ASSERT_NE(first, nullptr);
    h.Step(); // 10.01
    EXPECT_EQ(Sound().PlayEffect("Jump", 1, 1.1f, ""), nullptr);
    h.Step(2); // 10.03
    // 0.01 s after the first play the request is refused; 0.03 s after it the same pooled source
    // is used again, which makes two recorded plays.
    EXPECT_EQ(Sound().PlayEffect("Jump", 1, 1.1f, ""), first);
    EXPECT_EQ(h.Audio().CountOf("Jump"), 2);

    // Time stands still while an advertisement holds the scale at 0.
    engine::Time::SetTimeScale(0.0f);
    h.Step(10);
    // Ten frames at scale 0 leave game time at 10.03, the moment of the last play, so the guard is
    // still closed.
    EXPECT_EQ(Sound().PlayEffect("Jump", 1, 1.1f, ""), nullptr);
    // A guard of 0 lets every play through.
    EXPECT_NE(Sound().PlayEffect("Jump", 1, 1.0f, "zero", 0.0f), nullptr);
    // The first play of a new id has no earlier play to block it; this second one in the same
    // frame is what proves the guard of 0.
    EXPECT_NE(Sound().PlayEffect("Jump", 1, 1.0f, "zero", 0.0f), nullptr);
    // The time scale is global, so it has to be restored before the next test.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(SoundManagerTest, VolumeIsTheAskedVolumeTimesTheSavedOne) {
    Sound().SetEffectsVolume(0.4f);
    Sound().PlayEffect("Explosion", 0.5f, 0.9f, "");
    ASSERT_EQ(h.Audio().Plays().size(), 1u);
    // 0.5 asked times 0.4 saved gives 0.2, while the pitch is passed on unchanged.
    EXPECT_FLOAT_EQ(h.Audio().Plays()[0].volume, 0.2f);
    EXPECT_FLOAT_EQ(h.Audio().Plays()[0].pitch, 0.9f);
    EXPECT_TRUE(h.Audio().Plays()[0].oneShot);
}

TEST_F(SoundManagerTest, AClosedGatePlaysNothingAndLogsNothing) {
    struct Case {
        const char* what;
        bool configSwitch;
        bool savedSwitch;
        float savedVolume;
    };
    // Each case closes exactly one of the three gates and leaves the other two open, so none can
    // hide behind another.
    for (Case c : {Case{"configuration off", false, true, 1.0f}, Case{"saved switch off", true, false, 1.0f},
                   Case{"saved volume 0", true, true, 0.0f}}) {
        SCOPED_TRACE(c.what);
        config->SoundEffect = c.configSwitch;
        Sound().EnableEffects(c.savedSwitch);
        Sound().SetEffectsVolume(c.savedVolume);
        // Cleared after the setters, so that whatever is in the log comes from the play requests.
        h.Log().Clear();
        EXPECT_EQ(Sound().PlayEffect("Jump", 1, 1, ""), nullptr);
        // The gates come before the clip lookup, so even an unknown name is not reported while
        // sound is off.
        EXPECT_EQ(Sound().PlayEffect("NoSuchSound", 1, 1, ""), nullptr);
        EXPECT_TRUE(h.Log().Lines().empty());
        // A refused request must not leave an unused source behind either.
        EXPECT_EQ(SourcesNamed("AudioSourceEffects-Jump"), 0);
    }
    EXPECT_TRUE(h.Audio().Plays().empty());

    // With all three gates open again the same unknown name is reported, which shows that the
    // silence above came from the gates.
    config->SoundEffect = true;
    Sound().EnableEffects(true);
    Sound().SetEffectsVolume(1.0f);
    EXPECT_EQ(Sound().PlayEffect("NoSuchSound", 1, 1, ""), nullptr);
    EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Error, "[SOUNDMANAGER] EFFECT NOT FOUND NoSuchSound"));
}

TEST_F(SoundManagerTest, EachKeyOfANameHasItsOwnSourceAndGuard) {
    engine::AudioSource* plain = Sound().PlayEffect("Punch1", 1, 1, "");
    engine::AudioSource* keyed = Sound().PlayEffect("Punch1", 1, 1, "left");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(keyed, nullptr);
    EXPECT_NE(plain, keyed);
    // The objects are named after the clip alone, so both carry the same name; only the id tells
    // them apart.
    EXPECT_EQ(SourcesNamed("AudioSourceEffects-Punch1"), 2);
    // The id is the name followed directly by the key: Punch1 and left give Punch1left.
    EXPECT_EQ(Sound().GetEffectAudioSource("Punch1left"), keyed);
    // Both guards are now closed, each on its own.
    EXPECT_EQ(Sound().PlayEffect("Punch1", 1, 1, "left"), nullptr);
    EXPECT_NE(Sound().PlayEffect("Punch1", 1, 1, "right"), nullptr);
}

TEST_F(SoundManagerTest, ATextKeyIsNeverTakenForTheLoopFlag) {
    // In C++ a string literal converts to bool in preference to std::string, so with a bool loop
    // parameter this empty key would be read as true and the sound would loop. The separate
    // Looping type rules that out.
    engine::AudioSource* once = Sound().PlayEffect("Jump", 1, 1.1f, "");
    ASSERT_NE(once, nullptr);
    EXPECT_FALSE(once->Loop());
    EXPECT_FALSE(h.Audio().Plays().back().loop);

    engine::AudioSource* loop = Sound().PlayEffect("BlackHole", 1, 1, SoundManager::Looping::Yes, "");
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->Loop());
    EXPECT_TRUE(h.Audio().Plays().back().loop);
    h.StepSeconds(5); // longer than the clip
    EXPECT_TRUE(loop->IsPlaying());
}

TEST_F(SoundManagerTest, EffectControlByIdLogsWhatIsMissingOrNotLooping) {
    h.Log().Clear();
    // Pausing or resuming an id that was never played is silent, unlike StopEffect and
    // GetEffectAudioSource further down.
    Sound().PauseEffect("Unknown");
    Sound().UnPauseEffect("Unknown");
    EXPECT_TRUE(h.Log().Lines().empty());

    Sound().PlayEffect("Jump", 1, 1, "");
    // This id exists but was played once, without looping, and that is reported as an error.
    Sound().PauseEffect("Jump");
    EXPECT_TRUE(
        h.Log().Contains(engine::LogLevel::Error, "[SOUNDMANAGER] EFFECT NOT FOUND OR NOT LOOPING Jump"));

    engine::AudioSource* loop = Sound().PlayEffect("Thunder", 1, 1, SoundManager::Looping::Yes, "rain");
    // Control calls take the full id, here Thunder followed by the key rain.
    Sound().PauseEffect("Thunderrain");
    EXPECT_FALSE(loop->IsPlaying());
    Sound().UnPauseEffect("Thunderrain");
    EXPECT_TRUE(loop->IsPlaying());
    Sound().StopEffect("Thunderrain");
    EXPECT_FALSE(loop->IsPlaying());

    h.Log().Clear();
    Sound().StopEffect("Missing");
    EXPECT_EQ(Sound().GetEffectAudioSource("Missing"), nullptr);
    // One line comes from StopEffect and one from GetEffectAudioSource.
    EXPECT_EQ(h.Log().Count("[SOUNDMANAGER] EFFECT NOT FOUND Missing"), 2);
}

TEST_F(SoundManagerTest, ASpatialSourceGoesWithItsParentAndIsForgottenWithIt) {
    engine::GameObject* enemy = engine::GameObject::Create("Enemy");
    enemy->GetTransform()->SetPosition({3, 0, 0});
    // The source is placed under the given transform, so it moves with the enemy and is destroyed
    // with it.
    engine::AudioSource* spatial =
        Sound().PlayEffect("SwordSwipe1", 1, 1, enemy->GetTransform(), 25.0f, SoundManager::Looping::No, "");
    ASSERT_NE(spatial, nullptr);
    EXPECT_EQ(spatial->GetGameObject()->Parent(), enemy);
    EXPECT_FLOAT_EQ(spatial->SpatialBlend(), 1.0f);
    EXPECT_FLOAT_EQ(spatial->MaxDistance(), 25.0f);
    EXPECT_EQ(spatial->Rolloff(), engine::AudioSource::RolloffMode::Custom);
    EXPECT_TRUE(h.Audio().Plays().back().spatial);

    // A later plain play of the id keeps the parent and the 3D settings.
    h.Step(5);
    // Five frames are 0.05 s, enough for the guard to open. Sources are found by id and not by the
    // kind of play, so this request without a parent gets the spatial source back.
    EXPECT_EQ(Sound().PlayEffect("SwordSwipe1", 1, 1, ""), spatial);
    EXPECT_EQ(spatial->GetGameObject()->Parent(), enemy);

    engine::Object::Destroy(enemy);
    // Destroy does not take effect at once, as DestroyImmediate does, so frames must pass before
    // the entry can be checked.
    h.Step(5);
    h.Log().Clear();
    Sound().StopEffect("SwordSwipe1");
    EXPECT_TRUE(h.Log().Contains("[SOUNDMANAGER] EFFECT NOT FOUND SwordSwipe1"));
    engine::AudioSource* fresh = Sound().PlayEffect("SwordSwipe1", 1, 1, "");
    ASSERT_NE(fresh, nullptr);
    // Since the old entry is gone, the new source starts from the plain settings, under the kit
    // and without 3D sound.
    EXPECT_EQ(fresh->GetGameObject()->Parent(), kit);
    EXPECT_FLOAT_EQ(fresh->SpatialBlend(), 0.0f);
}

TEST_F(SoundManagerTest, ADestroyedPooledSourceCountsAsNotFound) {
    engine::AudioSource* jump = Sound().PlayEffect("Jump", 1, 1, "");
    ASSERT_NE(jump, nullptr);
    // Only the source goes; its element and entry stay until the next play.
    engine::Object::DestroyImmediate(jump);
    h.Log().Clear();
    Sound().PauseEffect("Jump");
    Sound().UnPauseEffect("Jump");
    // An entry whose source has died is reported by both calls, although an id that was never
    // played is not.
    EXPECT_EQ(h.Log().Count("[SOUNDMANAGER] EFFECT NOT FOUND OR NOT LOOPING Jump"), 2);
    h.Log().Clear();
    EXPECT_EQ(Sound().GetEffectAudioSource("Jump"), nullptr);
    Sound().StopEffect("Jump");
    EXPECT_EQ(h.Log().Count("[SOUNDMANAGER] EFFECT NOT FOUND Jump"), 2);
    // The next play drops the dead entry and builds a new source, despite the old guard.
    EXPECT_NE(Sound().PlayEffect("Jump", 1, 1, ""), nullptr);
}

TEST_F(SoundManagerTest, AnOldElementsDestructionLeavesTheNewerEntryAlone) {
    engine::AudioSource* first = Sound().PlayEffect("Pickup", 1, 1, "");
    ASSERT_NE(first, nullptr);
    // Taken now, because first can no longer be used once the source is destroyed.
    engine::GameObject* oldObject = first->GetGameObject();
    // The source dies first, so the next play replaces the entry while the old object still lives.
    engine::Object::DestroyImmediate(first);
    engine::AudioSource* second = Sound().PlayEffect("Pickup", 1, 1, "");
    ASSERT_NE(second, nullptr);
    // The old element is destroyed after its id already belongs to the second source. Its clean-up
    // must remove the entry only if it is still its own, or the new source would keep playing with
    // nobody able to find it.
    engine::Object::DestroyImmediate(oldObject);
    EXPECT_EQ(Sound().GetEffectAudioSource("Pickup"), second);
}

TEST_F(SoundManagerTest, MusicFollowsItsGateVolumeAndSavedSwitch) {
    // The clip is put straight into the map, so the test does not depend on which music files
    // exist.
    Clips().musics["Theme"] = engine::AudioClip::FromSamples("Theme", 1000, 1, std::vector<int16_t>(1000, 1));

    config->SoundMusic = false;
    Sound().PlayMusic("Theme");
    // With the configuration switch off the music source is not even created.
    EXPECT_EQ(Sound().GetMusicAudiosource(), nullptr);
    config->SoundMusic = true;

    Sound().SetMusicVolume(0.8f);
    Sound().PlayMusic("Theme", 0.5f);
    engine::AudioSource* music = Sound().GetMusicAudiosource();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->GetGameObject()->Name(), "AudioSourceMusics");
    EXPECT_TRUE(music->Loop());
    EXPECT_TRUE(music->IsPlaying());
    // The target volume times the saved one: 0.5 times 0.8 is 0.4.
    EXPECT_FLOAT_EQ(music->Volume(), 0.4f);

    Sound().SetMusicVolume(0.3f);
    EXPECT_FLOAT_EQ(Data().GetSoundMusicVolume(), 0.3f);
    // The target of 0.5 is remembered, so a new saved volume applies to the running music at once:
    // 0.5 times 0.3 is 0.15.
    EXPECT_FLOAT_EQ(music->Volume(), 0.15f);
    Data().SetSoundMusicVolume(0.6f);
    // A negative volume stores nothing and only applies the saved one again: 0.6 is kept, and 0.5
    // times 0.6 gives 0.3.
    Sound().SetMusicVolume(-1.0f);
    EXPECT_FLOAT_EQ(Data().GetSoundMusicVolume(), 0.6f);
    EXPECT_FLOAT_EQ(music->Volume(), 0.3f);

    // A name with no clip leaves the music playing, but takes the new target volume.
    Sound().PlayMusic("Missing", 1.0f);
    EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Error, "[SOUNDMANAGER] MUSIC NOT FOUND Missing"));
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->Clip()->Name(), "Theme");
    // Called without a volume, it applies the saved 0.6 to the target 1.0 taken from the failed
    // request, giving 0.6.
    Sound().SetMusicVolume();
    EXPECT_FLOAT_EQ(music->Volume(), 0.6f);

    // Pausing for an advertisement, then the saved switch.
    Sound().PauseMusic();
    Sound().EnableMusic(false);
    // Resuming respects the saved switch, so music turned off during the pause stays silent.
    Sound().UnPauseMusic();
    EXPECT_FALSE(music->IsPlaying());
    // Toggling flips the saved switch and resumes or silences the music with it.
    Sound().ToggleMusic();
    EXPECT_TRUE(Data().GetSoundMusic());
    EXPECT_TRUE(music->IsPlaying());
    Sound().ToggleMusic();
    EXPECT_FALSE(music->IsPlaying());

    Sound().StopMusic();
    // Stopping lets go of the clip but keeps the source object for the next music.
    EXPECT_EQ(music->Clip(), nullptr);
    EXPECT_EQ(Sound().GetMusicAudiosource(), music);
}

// Uses no fixture, because the bootstrapper builds the kit here. This covers the template's own
// wiring: the managers must be present and the named clip must load without any setup by the test.
TEST(KitSoundTest, TheKitTemplatePlaysNamedEffectsAndVibratesHeadless) {
    engine::test::Harness h;
    HVBootstrapper::ExecuteHVManager();
    h.Step();
    HVManager* kit = HVManager::instance();
    ASSERT_NE(kit, nullptr);
    ASSERT_NE(kit->soundManager(), nullptr);
    ASSERT_NE(kit->vibrationManager(), nullptr);
    EXPECT_FALSE(h.Log().Contains(engine::LogLevel::Warning, ""));

    // What the game does on a win.
    engine::AudioSource* win = kit->soundManager()->PlayEffect("Win", 1, 1.1f, "", 0.03f);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->GetGameObject()->Name(), "AudioSourceEffects-Win");
    EXPECT_EQ(h.Audio().CountOf("Win"), 1);
    EXPECT_TRUE(win->IsPlaying());
    kit->vibrationManager()->HeavyImpact(0.03f, "");
    EXPECT_EQ(h.Haptics().CountOf(engine::HapticPreset::HeavyImpact), 1);
}
