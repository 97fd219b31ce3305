/*
 * Loads audio clips by resource path, first from the regular store and then from a temporary one,
 * where a template sets up an AudioSource. The second test follows the data from the JSON fields
 * to the live component, on to a copy of it, and to a voice in the harness.
 */
#include "engine/TempStore.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

// A one-sample 16-bit mono WAV file.
std::string TinyWav() {
    // 44 header bytes and one 2-byte sample. The RIFF size of 38 is the total of 46 less the first
    // 8 bytes.
    const unsigned char bytes[] = {'R',  'I',  'F', 'F', 38,   0,    0, 0, 'W',  'A', 'V', 'E',
                                   'f',  'm',  't', ' ', 16,   0,    0, 0, 1,    0,   1,   0,
                                   0x40, 0x1F, 0,   0,   0x80, 0x3E, 0, 0, 2,    0,   16,  0,
                                   'd',  'a',  't', 'a', 2,    0,    0, 0, 0x10, 0x00};
    // The length is passed because the data contains zero bytes, which would end a plain C string
    // early.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

} // namespace

TEST(AudioResourcesTest, RenderedEffectsAreInTheStore) {
    // The root is state shared through Resources, so it is reset before the regular store is read.
    Resources::ResetRoot();
    auto jump = Resources::Load<AudioClip>("Sounds/Effects/Jump");
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->Name(), "Jump");
    EXPECT_EQ(jump->Path(), "Sounds/Effects/Jump");
    auto all = Resources::LoadAll<AudioClip>("Sounds/Effects");
    // Tied to the content of the folder: adding or removing an effect changes this number.
    ASSERT_EQ(all.size(), 38u);
    EXPECT_EQ(all.front()->Name(), "BigFootstep"); // sorted by name
    EXPECT_TRUE(Resources::LoadAll<AudioClip>("Sounds/Musics").empty());
}

TEST(AudioResourcesTest, TemplateDataSetsUpASource) {
    test::Harness h;
    test::TempStore store;
    store.Write("Sounds/Effects/Beep.wav", TinyWav());
    // Has the RIFF and WAVE marks but no complete chunk after them.
    store.Write("Sounds/Effects/Broken.wav", "RIFF....WAVEjunk");
    store.Write("Speaker.json", R"({"name": "Speaker", "components": [{"type": "AudioSource", "fields": {
        "clip": "Sounds/Effects/Beep", "volume": 0.5, "pitch": 1.5, "loop": true, "spatialBlend": 1,
        "maxDistance": 20, "rolloffMode": "Custom", "rolloffCurve": {"keys": [[1, 0], [0, 1], [0.5, 0.2]]}}}]})");

    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Effects/Broken"), nullptr);
    EXPECT_TRUE(h.Log().Contains("[Audio] Broken: "));

    GameObject* speaker = Object::Instantiate(Resources::Load<Template>("Speaker"));
    ASSERT_NE(speaker, nullptr);
    auto* source = speaker->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->Clip(), nullptr);
    EXPECT_EQ(source->Clip()->Name(), "Beep");
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
    EXPECT_FLOAT_EQ(source->Pitch(), 1.5f);
    EXPECT_TRUE(source->Loop());
    EXPECT_EQ(source->Rolloff(), AudioSource::RolloffMode::Custom);
    // Keys come sorted whatever their order in the data.
    EXPECT_FLOAT_EQ(source->Attenuation(10.0f), 0.2f);
    // The curve runs over distance / maxDistance: 15 / 20 = 0.75 lies midway between the keys
    // (0.5, 0.2) and (1, 0), which gives 0.1.
    EXPECT_FLOAT_EQ(source->Attenuation(15.0f), 0.1f);

    // A copy of a live source carries its settings.
    GameObject* copy = Object::Instantiate(speaker);
    EXPECT_FLOAT_EQ(copy->GetComponent<AudioSource>()->Attenuation(10.0f), 0.2f);
    copy->GetComponent<AudioSource>()->Play();
    // One play, from the copy: setting up the original from its template started no sound.
    EXPECT_EQ(h.Audio().CountOf("Beep"), 1);
}
