#pragma once
// A cannon's bomb: spins along its arc to the target point and explodes where it lands.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"
#include "engine/core/Template.h"

#include <glm/vec3.hpp>
#include <memory>

namespace engine {
class GameObject;
class MeshRenderer;
class ParticleSystem;
} // namespace engine

namespace Holvane {

class CannonBomb : public HVBehaviour {
public:
    using TemplateRef = std::shared_ptr<const engine::Template>;

    static constexpr float SPIN_SPEED = 160.0f;

    // The blast child, hidden until the bomb explodes; its harm comes from the level data.
    engine::Ref<engine::GameObject> explosion;
    engine::Ref<engine::MeshRenderer> bombRenderer;
    engine::Ref<engine::ParticleSystem> fuzeParticle;
    TemplateRef distortion;
    TemplateRef explosionParticle;
    // Base height of the arc; a higher target raises it by the difference.
    float height = 2.0f;
    // Units a second along the straight line to the target.
    float travelSpeed = 10.0f;

    void SetTarget(glm::vec3 target);
    void Explode();
    bool HasExploded() const { return _exploded; }

protected:
    void OnCreated() override;
    void Update() override;

private:
    glm::vec3 _randomRotation{0.0f, 1.0f, 0.0f};
    bool _exploded = false;
};

} // namespace Holvane
