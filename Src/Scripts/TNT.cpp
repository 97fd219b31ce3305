/*
 * Explodes a block once, whichever trigger comes first. Collisions and the argument-less call both
 * end in the three-argument Destructible, which checks the guards, spawns the effects and pieces,
 * and switches the block's own body off. The block's object then stays alive, unseen, until its
 * blast child has finished growing.
 */
#include "Src/Scripts/TNT.h"

#include "Src/Scripts/PropFx.h"

#include "engine/animation/tween/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<TNT>("TNT")
                     .Base<HVBehaviour>()
                     .Field("_fractureGO", &TNT::_fractureGO)
                     .Field("_distortion", &TNT::_distortion)
                     .Field("_dust", &TNT::_dust)
                     .Field("_unbreakable", &TNT::_unbreakable)
                     .Method("Destructible", static_cast<void (TNT::*)()>(&TNT::Destructible));

// A factor on the blast's own scale, reached in BLAST_DURATION seconds.
constexpr float BLAST_GROWTH = 5.0f;
constexpr float BLAST_DURATION = 0.5f;
constexpr float FRACTURE_LIFETIME = 2.0f;
// The pieces shrink to this scale in one second and are destroyed after two, so they are tiny well
// before they go.
constexpr float SHRINK_SCALE = 0.01f;
constexpr float SHRINK_DURATION = 1.0f;

} // namespace

void TNT::OnCreated() {
    HVBehaviour::OnCreated();
    _collider = GetComponent<engine::BoxCollider>();
    _rb = GetComponent<engine::Rigidbody>();
    _meshR = GetComponent<engine::MeshRenderer>();
    engine::Transform* t = GetTransform();
    // The blast is found by position, so the order of the block's children matters.
    if (t->ChildCount() > 0) _explosion = t->Child(0)->GetGameObject();
    if (!_explosion) engine::Log::Warning("[TNT] " + Name() + " has no blast child");
}

void TNT::Destructible() {
    // Must be set before the call below, which otherwise turns an unbreakable block away.
    _activate = true;
    Destructible(false, 0, GetTransform()->Position());
}

// The limit is strict: a vertical speed of -1.2 sets the block off, while exactly -0.9 does not.
void TNT::OnCollisionEnter(const engine::Collision& collision) {
    // Its own fall counts, not the closing speed: a block at rest struck from below stays
    // whole, and one that lands on something falling faster still goes off.
    if (collision.velocity.y < -FALL_SPEED) Destructible(false, 0, GetTransform()->Position());
}

void TNT::Destructible(bool, int, glm::vec3) {
    if (_once || (_unbreakable && !_activate)) return;
    engine::Transform* t = GetTransform();
    engine::GameObject* map = PropFx::MapObject(*this);
    PropFx::SpawnEffect(_distortion, t->Position(), map);
    PropFx::SpawnEffect(_dust, t->Position(), map);
    PropFx::PlaySound(*this, "Explosion");
    if (_fractureGO)
        _iFractures = engine::Object::Instantiate(_fractureGO, t->Position(), t->Rotation(), map);
    _once = true;
    // Only the components are switched off; deactivating the whole object would hide the blast
    // child too.
    if (_meshR) _meshR->SetEnabled(false);
    if (_rb) _rb->SetKinematic(true);
    if (_collider) _collider->SetEnabled(false);
    if (engine::GameObject* blast = _explosion.Get()) {
        blast->SetActive(true);
        engine::Transform* bt = blast->GetTransform();
        engine::GameObject* self = GetGameObject();
        // The growth is measured from the x scale alone: a blast at 0.4 grows to 2.0. The block is
        // destroyed on completion, because destroying it earlier would take the child blast with
        // it.
        engine::Tweens::Scale(bt, BLAST_GROWTH * bt->LocalScale().x, BLAST_DURATION).OnComplete([self] {
            engine::Object::Destroy(self);
        });
    } else {
        // With no blast to wait for, the block goes at once.
        Destroy(GetGameObject());
    }
    if (engine::GameObject* fractures = _iFractures.Get()) {
        Destroy(fractures, FRACTURE_LIFETIME);
        engine::Transform* ft = fractures->GetTransform();
        for (size_t i = 0; i < ft->ChildCount(); ++i)
            engine::Tweens::Scale(ft->Child(i), SHRINK_SCALE, SHRINK_DURATION);
    }
}

} // namespace Holvane
