/*
 * Plays a randomly chosen sword swing through the kit's sound manager, and stays silent when the
 * manager can't be reached.
 */
#include "Src/Scripts/EnemySound.h"

#include "Zelmark/Scripts/HVManager.h"
#include "Zelmark/Scripts/Sound/SoundManager.h"

#include "engine/core/Random.h"
#include "engine/core/Registry.h"

#include <string>

namespace Holvane {

namespace {

// Registered by name, so an animation event can reach the method; the string must match the name
// used in the clips.
const auto reg = engine::Reflect<EnemySound>("EnemySound")
                     .Base<HVBehaviour>()
                     .Method("SoundSwordSwipe", &EnemySound::SoundSwordSwipe);

} // namespace

// A draw of 3 plays "SwordSwipe3", so effects numbered 1 to 4 must exist under that name.
void EnemySound::SoundSwordSwipe() {
    Zelmark::HVManager* kit = hvManager();
    Zelmark::SoundManager* sound = kit ? kit->soundManager() : nullptr;
    if (!sound) return;
    // Random::Range's upper bound is exclusive: 1 to 4.
    sound->PlayEffect("SwordSwipe" + std::to_string(engine::Random::Range(1, 5)), 1.0f,
                      engine::Random::Range(0.8f, 1.2f), "", 0.03f);
}

} // namespace Holvane
