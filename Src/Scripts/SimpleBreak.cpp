/*
 * Turns one hit into sound, effects, a broken copy and the removal of the crate. The body
 * components are looked up once at creation; the hit then spawns everything from the crate's
 * transform before the crate itself is destroyed.
 */
#include "Src/Scripts/SimpleBreak.h"

#include "Src/Scripts/PropFx.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<SimpleBreak>("SimpleBreak")
                     .Base<HVBehaviour>()
                     .Field("_fractureGO", &SimpleBreak::_fractureGO)
                     .Field("_distortion", &SimpleBreak::_distortion)
                     .Field("_dust", &SimpleBreak::_dust);

// Seconds the broken copy stays in the scene.
constexpr float FRACTURE_LIFETIME = 2.0f;

} // namespace

void SimpleBreak::OnCreated() {
    HVBehaviour::OnCreated();
    _collider = GetComponent<engine::BoxCollider>();
    _rb = GetComponent<engine::Rigidbody>();
}

void SimpleBreak::Destructible(bool, int, glm::vec3) {
    if (_once) return;
    engine::Transform* t = GetTransform();
    PropFx::PlaySound(*this, "CrateBreak");
    // The two effects go to the scene root, so they outlive a map replaced right after.
    PropFx::SpawnEffect(_distortion, t->Position(), nullptr);
    PropFx::SpawnEffect(_dust, t->Position(), nullptr);
    // The copy hangs under the map object, not under the crate, so destroying the crate does not
    // take it along.
    if (_fractureGO) {
        _iFractures =
            engine::Object::Instantiate(_fractureGO, t->Position(), t->Rotation(), PropFx::MapObject(*this));
        if (_iFractures) _iFractures->GetTransform()->SetLocalScale(t->LocalScale());
    }
    _once = true;
    // The crate stops colliding and moving before its removal is requested, and leaves the space
    // to the pieces.
    if (_collider) _collider->SetEnabled(false);
    if (_rb) _rb->SetKinematic(true);
    if (_iFractures) Destroy(_iFractures.Get(), FRACTURE_LIFETIME);
    Destroy(GetGameObject());
}

} // namespace Holvane
