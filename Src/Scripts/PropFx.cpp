/*
 * Gives props a shared way to play sounds, spawn effects, find the map and test for play, reaching
 * the kit and the game through the behaviour passed as `from`. The kit, the game and the map may
 * each be absent, and the helpers then do nothing or return null or false. They keep no state of
 * their own.
 */
#include "Src/Scripts/PropFx.h"

#include "Src/Scripts/Game.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "Zelmark/Scripts/HVManager.h"
#include "Zelmark/Scripts/Sound/SoundManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

#include <glm/geometric.hpp>

namespace Holvane {

namespace {
constexpr float SOUND_DELTA = 0.03f;
}

void PropFx::PlaySound(const HVBehaviour& from, const std::string& name, float volume) {
    Zelmark::HVManager* kit = from.hvManager();
    Zelmark::SoundManager* sound = kit ? kit->soundManager() : nullptr;
    if (sound) sound->PlayEffect(name, volume, engine::Random::Range(0.8f, 1.2f), "", SOUND_DELTA);
}

engine::GameObject* PropFx::MapObject(const HVBehaviour& from) {
    Map* map = from.game() ? from.game()->map() : nullptr;
    return map ? map->GetGameObject() : nullptr;
}

engine::GameObject* PropFx::SpawnEffect(const TemplateRef& effect, glm::vec3 position,
                                        engine::GameObject* parent, glm::quat rotation) {
    if (!effect) return nullptr;
    return engine::Object::Instantiate(effect, position, rotation, parent);
}

bool PropFx::IsPlaying(const HVBehaviour& from) {
    return from.game() && from.game()->state() == Game::States::Playing;
}

// The threshold avoids dividing by a length near zero. As an example, (0, 3, 4) has length 5 and
// gives (0, 0.6, 0.8).
glm::vec3 PropFx::Direction(glm::vec3 v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

} // namespace Holvane
