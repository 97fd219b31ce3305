/*
 * Breaks a wall once: creation places the wall under this object and collects its rigid pieces,
 * and the first hit spawns the effects, frees the pieces and shrinks them before the wall is
 * removed.
 */
#include "Src/Scripts/WallBreak.h"

#include "Src/Scripts/PropFx.h"

#include "engine/animation/tween/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<WallBreak>("WallBreak")
                     .Base<HVBehaviour>()
                     .Field("_wall", &WallBreak::_wall)
                     .Field("_distortion", &WallBreak::_distortion)
                     .Field("_dust", &WallBreak::_dust);

constexpr float SHRINK_SCALE = 0.01f;
constexpr float SHRINK_DURATION = 1.8f;
// Longer than the 1.8 second shrink, so the pieces finish shrinking 0.2 seconds before the wall
// goes.
constexpr float WALL_LIFETIME = 2.0f;

} // namespace

void WallBreak::OnCreated() {
    HVBehaviour::OnCreated();
    _box = GetComponent<engine::BoxCollider>();
    engine::Transform* t = GetTransform();
    if (_wall) _iWall = engine::Object::Instantiate(_wall, t->Position(), t->Rotation(), GetGameObject());
    // Must follow the instantiation: the new wall is a child of this object, and its pieces are
    // found through it.
    for (engine::Rigidbody* rb : GetComponentsInChildren<engine::Rigidbody>())
        _fractures.emplace_back(rb);
}

void WallBreak::Destructible(bool, int, glm::vec3) {
    // Later hits return here, so effects, sound and tweens are not started twice.
    if (_once) return;
    engine::Transform* t = GetTransform();
    engine::GameObject* map = PropFx::MapObject(*this);
    PropFx::SpawnEffect(_distortion, t->Position(), map);
    PropFx::SpawnEffect(_dust, t->Position(), map);
    _once = true;
    if (_box) _box->SetEnabled(false);
    PropFx::PlaySound(*this, "WallBreak");
    for (const auto& piece : _fractures) {
        engine::Rigidbody* rb = piece.Get();
        // A piece may have been destroyed since creation.
        if (!rb) continue;
        // Until now the piece was held still; physics moves it from here on.
        rb->SetKinematic(false);
        engine::Tweens::Scale(rb->GetTransform(), SHRINK_SCALE, SHRINK_DURATION);
    }
    if (_iWall) Destroy(_iWall.Get(), WALL_LIFETIME);
}

} // namespace Holvane
