#pragma once
// What the level's props share: their sound call, their one-shot effects and the map they
// put what they create under.
#include "engine/core/Template.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

namespace engine {
class GameObject;
}

namespace Holvane {

class HVBehaviour;

class PropFx {
public:
    using TemplateRef = std::shared_ptr<const engine::Template>;

    // A named effect at a pitch between 0.8 and 1.2, with the props' repeat guard.
    static void PlaySound(const HVBehaviour& from, const std::string& name, float volume = 1.0f);
    // The current map's object, or null (the scene root) when no map is loaded.
    static engine::GameObject* MapObject(const HVBehaviour& from);
    // A one-shot effect (its template removes itself); null for a missing template.
    static engine::GameObject* SpawnEffect(const TemplateRef& effect, glm::vec3 position,
                                           engine::GameObject* parent,
                                           glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    static bool IsPlaying(const HVBehaviour& from);
    // `v` scaled to length 1; a vector of length 1e-5 or less gives zero.
    static glm::vec3 Direction(glm::vec3 v);
};

} // namespace Holvane
