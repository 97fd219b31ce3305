/*
 * Flies a bomb to a point and blows it up there. SetTarget starts a jump tween on the bomb's
 * transform, Update turns the bomb meanwhile, and the end of the tween calls Explode, which is
 * also registered for calls by name. Explode acts once, hides the bomb, shows the blast child and
 * leaves the removal of the whole object to a delayed Destroy.
 */
#include "Src/Scripts/CannonBomb.h"

#include "Src/Scripts/PropFx.h"

#include "engine/animation/tween/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace Holvane {

namespace {

const auto reg = engine::Reflect<CannonBomb>("CannonBomb")
                     .Base<HVBehaviour>()
                     .Field("explosion", &CannonBomb::explosion)
                     .Field("bombRenderer", &CannonBomb::bombRenderer)
                     .Field("fuzeParticle", &CannonBomb::fuzeParticle)
                     .Field("distortion", &CannonBomb::distortion)
                     .Field("explosionParticle", &CannonBomb::explosionParticle)
                     .Field("height", &CannonBomb::height)
                     .Field("travelSpeed", &CannonBomb::travelSpeed)
                     .Method("Explode", &CannonBomb::Explode);

constexpr float BLAST_GROWTH = 5.0f;
constexpr float BLAST_DURATION = 0.1f;
constexpr float REMOVE_DELAY = 1.0f;
constexpr float EXPLOSION_VOLUME = 0.5f;
constexpr float MIN_SPEED = 1e-3f;

} // namespace

void CannonBomb::OnCreated() {
    HVBehaviour::OnCreated();
    if (explosion) explosion->SetActive(false);
    _randomRotation = engine::Random::OnUnitSphere();
}

void CannonBomb::Update() {
    engine::Transform* t = GetTransform();
    t->SetLocalRotation(t->LocalRotation() *
                        engine::Math::AngleAxis(SPIN_SPEED * engine::Time::DeltaTime(), _randomRotation));
}

void CannonBomb::SetTarget(glm::vec3 target) {
    engine::Transform* t = GetTransform();
    const glm::vec3 from = t->Position();
    // The vertical gap counts in both directions: with height 2, a target 3 units above or below
    // gives a power of 5.
    const float power = height + std::abs(target.y - from.y);
    // The floor keeps the division below finite when travelSpeed is zero or negative. At speed 10,
    // a target 20 units away is reached in 2 seconds.
    const float speed = travelSpeed > MIN_SPEED ? travelSpeed : MIN_SPEED;
    engine::Tweens::Jump(t, target, power, 1, glm::distance(from, target) / speed)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this, t] {
            engine::Tweens::Kill(t);
            Explode();
        });
}

void CannonBomb::Explode() {
    // The tween's end and a direct call can both get here; the flag lets just the first spawn
    // effects and schedule the removal.
    if (_exploded) return;
    _exploded = true;
    engine::Transform* t = GetTransform();
    PropFx::PlaySound(*this, "Explosion", EXPLOSION_VOLUME);
    engine::GameObject* map = PropFx::MapObject(*this);
    PropFx::SpawnEffect(distortion, t->Position(), map);
    PropFx::SpawnEffect(explosionParticle, t->Position(), map);
    if (bombRenderer) bombRenderer->SetEnabled(false);
    if (fuzeParticle) fuzeParticle->Stop();
    engine::GameObject* blast = explosion.Get();
    if (!blast) {
        // With no blast there is no tween whose end could schedule the removal, so it is done
        // here.
        Destroy(GetGameObject(), REMOVE_DELAY);
        return;
    }
    blast->SetActive(true);
    engine::Transform* bt = blast->GetTransform();
    engine::GameObject* self = GetGameObject();
    // Grows relative to the blast's own scale: 0.4 becomes 2. The bomb's removal delay starts when
    // this tween ends.
    engine::Tweens::Scale(bt, BLAST_GROWTH * bt->LocalScale(), BLAST_DURATION).OnComplete([bt, blast, self] {
        engine::Tweens::Kill(bt);
        blast->SetActive(false);
        engine::Object::Destroy(self, REMOVE_DELAY);
    });
}

} // namespace Holvane
