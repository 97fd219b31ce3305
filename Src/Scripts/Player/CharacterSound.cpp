/*
 * Plays a single button-press effect through the kit's sound manager, and registers the method so
 * that it can be called by name.
 */
#include "Src/Scripts/Player/CharacterSound.h"

#include "Zelmark/Scripts/HVManager.h"
#include "Zelmark/Scripts/Sound/SoundManager.h"

#include "engine/core/Random.h"
#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<CharacterSound>("CharacterSound")
                     .Base<HVBehaviour>()
                     .Method("SoundPushButton", &CharacterSound::SoundPushButton);

} // namespace

void CharacterSound::SoundPushButton() {
    Zelmark::HVManager* kit = hvManager();
    // With no kit or no sound manager the click is skipped. The pitch varies from 1.4 to 1.6, so
    // that repeated presses do not sound identical.
    if (auto* sound = kit ? kit->soundManager() : nullptr)
        sound->PlayEffect("ButtonPush", 0.2f, engine::Random::Range(1.4f, 1.6f), "", 0.03f);
}

} // namespace Holvane
