// libFuzzer target: whatever a damaged or edited store may hold under the kit's and the
// game's keys, of any kind, read back through the data managers.
#include "Src/Scripts/Utils/DataManager.h"

#include "Zelmark/Scripts/HVDataManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The first byte of a record, modulo 24, picks the entry, so byte 25 lands on index 1. A new key
// only has to be added here, with the array size raised to match, but that shifts which key
// existing inputs reach.
constexpr std::array<const char*, 24> KEYS = {"LEVEL1",
                                              "GAMEPADLEVEL1",
                                              "COLOR_SKINS_STATE1",
                                              "SPECIAL_SKINS_STATE1",
                                              "POINTER_SKINS_STATE1",
                                              "Special11",
                                              "TEST_CONTROLLERSpecial11",
                                              "PSEUDO1",
                                              "NUMCHARACTER1",
                                              "NUMCHARACTER01",
                                              "HV_PLAYER_LAUNCH_COUNT1",
                                              "HV_PLAYER_GAME_COUNT1",
                                              "ADVERTISING_ID1",
                                              "VIBRATION1",
                                              "SOUNDEFFECT1",
                                              "SOUNDEFFECT_VOLUME1",
                                              "SOUNDMUSIC1",
                                              "SOUNDMUSIC_VOLUME1",
                                              "HV_PLAYER_SAMPLE1",
                                              "BRIGHTFEN_REVENUE1",
                                              "LANGUAGE1",
                                              "INTERSTITIALS_NB1",
                                              "REWARDEDS_NB1",
                                              "TIMESTAMP1"};

// Created once in LLVMFuzzerInitialize and shared by every input of the run.
engine::Preferences* store = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetLevel(engine::LogLevel::None);
    store = new engine::Preferences();
    store->Open(std::string(engine::Preferences::IN_MEMORY));
    // The managers are built without a store argument, so this one has to be made current before
    // the first input runs.
    engine::Preferences::SetCurrent(store);
    return 0;
}

// Records of [key][kind][length][bytes]: an int, a float or a text under one of the keys.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The store outlives a single input. Emptying it first keeps values from leaking into the next
    // run, so a failure can be reproduced from its own input alone.
    store->DeleteAll();
    // A record needs its three header bytes; a shorter tail is ignored. A key may occur again, in
    // which case it is written again, possibly with another kind.
    for (size_t at = 0; at + 3 <= size;) {
        const char* key = KEYS[data[at] % KEYS.size()];
        const uint8_t kind = data[at + 1] % 3;
        // The stated length is cut to what is left. With size 10 and at 0, a length byte of 200
        // gives 7, and the next position is 10, which ends the loop.
        const size_t length = std::min<size_t>(data[at + 2], size - at - 3);
        const uint8_t* bytes = data + at + 3;
        at += 3 + length;
        if (kind == 0) {
            int32_t value = 0;
            // Copies at most four bytes. A shorter record leaves the remaining bytes zero, and the
            // surplus of a longer one is skipped, since the position has already moved past the
            // whole record.
            std::memcpy(&value, bytes, std::min(length, sizeof value));
            store->SetInt(key, value);
        } else if (kind == 1) {
            float value = 0;
            // Any bit pattern is let through, so NaN, infinities and denormals reach the readers
            // as well.
            std::memcpy(&value, bytes, std::min(length, sizeof value));
            store->SetFloat(key, value);
        } else {
            // The explicit length keeps zero bytes inside the text, and a length of 0 stores an
            // empty string.
            store->SetString(key, std::string(reinterpret_cast<const char*>(bytes), length));
        }
    }
    // Results are dropped on purpose: the target looks for crashes and sanitizer reports, not for
    // particular values. The getters run on whatever kind the records left under a key, which may
    // not be the one they expect.
    Holvane::DataManager game;
    game.GetLevel();
    game.NextLevel();
    game.PrevLevel();
    game.GetGamepadLevel();
    game.GetGamepadUnlock("Special1");
    game.IsControllerTested("Special1");
    game.GetColorSkinState();
    game.GetSpecialSkinState();
    game.GetPointerSkinsState();
    game.GetPseudo();
    game.GetNumCharacter();
    game.IsUnlockNumCharacter(0);
    Holvane::Zelmark::HVDataManager kit;
    kit.IncrementPlayerLaunchCount();
    kit.IncrementPlayerGameCount();
    kit.GetAdvertisingId();
    kit.GetVibration();
    kit.GetSoundEffect();
    kit.GetSoundEffectVolume();
    kit.GetSoundMusic();
    kit.GetSoundMusicVolume();
    kit.GetPlayerSample();
    kit.GetBrightfenRevenue();
    kit.GetLanguage();
    kit.GetDiffTimestamp();
    return 0;
}
