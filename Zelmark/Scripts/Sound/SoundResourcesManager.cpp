/*
 * Registers the clip holder as a Behaviour during static initialization; Awake then fills both
 * maps, one load per resource path, and until it runs they are empty.
 */
#include "Zelmark/Scripts/Sound/SoundResourcesManager.h"

#include "Zelmark/Scripts/Abstracts/AResourcesManager.h"

#include "engine/core/Registry.h"

namespace Holvane::Zelmark {

namespace {
const auto reg =
    engine::Reflect<SoundResourcesManager>("SoundResourcesManager").Base<engine::Behaviour>().Order(-15);
}

void SoundResourcesManager::Awake() {
    effects = AResourcesManager::LoadDictionary<engine::AudioClip>(EFFECTS_PATH);
    musics = AResourcesManager::LoadDictionary<engine::AudioClip>(MUSICS_PATH);
}

} // namespace Holvane::Zelmark
