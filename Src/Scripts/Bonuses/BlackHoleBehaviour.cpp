#include "Src/Scripts/Bonuses/BlackHoleBehaviour.h"

#include "Src/Scripts/AI/AIEnemy.h"
#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/PropFx.h"

#include "engine/animation/tween/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

#include <algorithm>

namespace Holvane {

namespace {

const auto reg = engine::Reflect<BlackHoleBehaviour>("BlackHoleBehaviour")
                     .Base<HVBehaviour>()
                     .Field("_collider", &BlackHoleBehaviour::_collider);

} // namespace

void BlackHoleBehaviour::Start() {
    engine::Transform* t = GetTransform();
    t->SetLocalScale(glm::vec3(0.0f));
    _collider = GetComponent<engine::Collider>();
    if (_collider) _collider->SetEnabled(false);
    InvokeCallback(
        OPEN_DELAY,
        [this] {
            if (_collider) _collider->SetEnabled(true);
        },
        false);
    InvokeCallback(
        SOUND_DELAY, [this] { PropFx::PlaySound(*this, "BlackHole", 1.0f); }, false);
    engine::Ref<BlackHoleBehaviour> self(this);
    engine::Tweens::Scale(t, GROWN_SCALE, GROW_TIME).OnComplete([self] {
        if (BlackHoleBehaviour* hole = self.Get())
            engine::Tweens::Scale(hole->GetTransform(), 0.0f, SHUT_TIME).OnComplete([self] {
                if (BlackHoleBehaviour* shut = self.Get()) shut->Shut();
            });
    });
}

// An enemy on its way in lands no blow and walks nowhere, even when the laser lets it go as it
// shrinks and its release would wake its brain.
void BlackHoleBehaviour::Update() {
    for (const engine::Ref<Enemy>& e : _swallowed)
        if (e && e->IsBrainOn()) e->aiEnemy()->SetEnabled(false);
}

void BlackHoleBehaviour::Shut() {
    if (_collider) _collider->SetEnabled(false);
    engine::Object::Destroy(GetGameObject(), LINGER_TIME);
}

void BlackHoleBehaviour::OnTriggerEnter(engine::Collider* other) {
    Enemy* enemy = other ? other->GetGameObject()->GetComponent<Enemy>() : nullptr;
    if (!enemy) return;
    std::erase_if(_swallowed, [](const engine::Ref<Enemy>& e) { return !e; });
    if (std::find(_swallowed.begin(), _swallowed.end(), engine::Ref<Enemy>(enemy)) != _swallowed.end())
        return;
    _swallowed.emplace_back(enemy);
    if (enemy->IsBrainOn()) enemy->aiEnemy()->SetEnabled(false);
    Swallow(*enemy);
}

void BlackHoleBehaviour::Swallow(Enemy& enemy) {
    engine::Transform* body = enemy.GetTransform();
    const glm::vec3 centre = GetTransform()->Position();
    engine::Ref<Enemy> swallowed(&enemy);
    engine::Ref<BlackHoleBehaviour> self(this);
    // Tweens on the enemy's transform die with it, so one destroyed on the way in is skipped.
    engine::Tweens::Scale(body, 0.0f, SWALLOW_TIME).OnComplete([swallowed, self, centre] {
        Enemy* e = swallowed.Get();
        if (!e) return;
        // Shrunk to nothing, it leaves no ragdoll: one of zero size has no mass to fall with.
        if (engine::GameObject* ragdoll = e->ragdoll.Get()) {
            e->ragdoll = {};
            engine::Object::Destroy(ragdoll);
        }
        const BlackHoleBehaviour* hole = self.Get();
        e->Die(false, 0, hole ? hole->GetTransform()->Position() : centre);
    });
    engine::Tweens::Move(body, centre, SWALLOW_TIME);
    engine::Tweens::Rotate(body, glm::vec3(0.0f, 180.0f, 0.0f), TURN_TIME, engine::RotateMode::Incremental)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental);
}

} // namespace Holvane
