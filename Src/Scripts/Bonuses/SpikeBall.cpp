/*
 * Turns the held enemy into the host of a spike ball and passes the player's movement on to that
 * ball. Subscribe ties all four player events to the bonus's active state. SetBall creates the
 * ball and keeps it in `_ball`; Move, StopMove and Jump then act on that reference and do nothing
 * while it is empty.
 */
#include "Src/Scripts/Bonuses/SpikeBall.h"

#include "Src/Scripts/Bonuses/SpikeBallBehaviour.h"
#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/Player/Character.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/PropFx.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<SpikeBall>("SpikeBall")
                     .Base<Bonus>()
                     .Field("_spikeBallTemplate", &SpikeBall::_spikeBallTemplate)
                     .Field("_fxSmoke", &SpikeBall::_fxSmoke)
                     .Method("SetBall", &SpikeBall::SetBall);

} // namespace

void SpikeBall::Activate() {
    Bonus::Activate();
    Subscribe(true);
}

void SpikeBall::Deactivate() {
    Bonus::Deactivate();
    Subscribe(false);
}

void SpikeBall::Subscribe(bool on) {
    Player* p = player();
    if (!p) return;
    // Removal runs for both values of `on`, so switching on twice cannot double a handler.
    p->OnClickExtra.UnsubscribeAll(this);
    p->OnMove.UnsubscribeAll(this);
    p->OnStopMove.UnsubscribeAll(this);
    p->OnJump.UnsubscribeAll(this);
    if (!on) return;
    p->OnClickExtra.Subscribe(this, &SpikeBall::SetBall);
    p->OnMove.Subscribe(this, &SpikeBall::Move);
    p->OnStopMove.Subscribe(this, &SpikeBall::StopMove);
    p->OnJump.Subscribe(this, &SpikeBall::Jump);
}

void SpikeBall::SetBall() {
    Enemy* enemy = player() ? player()->Target() : nullptr;
    // An enemy ended earlier in this frame is still held until the frame ends; it makes no ball.
    if (!enemy || enemy->GetGameObject()->IsDestroyPending() || enemy == _lastEnemy.Get()) return;
    // Recorded before the ball is built, so the enemy counts as used even if the template yields
    // no ball.
    _lastEnemy = enemy;
    engine::GameObject* host = enemy->GetGameObject();
    engine::GameObject* ball =
        _spikeBallTemplate ? engine::Object::Instantiate(_spikeBallTemplate, host) : nullptr;
    _ball = ball ? ball->GetComponent<SpikeBallBehaviour>() : nullptr;
    // The ball relies on this link to strip the host's weapons, to spare the host when touching
    // enemies and to end it when idle.
    if (_ball) _ball->EnemySource = enemy;
    engine::Transform* at = enemy->GetTransform();
    PropFx::SpawnEffect(_fxSmoke, at->Position() + glm::vec3(0.0f, SMOKE_LIFT, 0.0f),
                        PropFx::MapObject(*this));
    if (at->ChildCount() > 0) at->Child(0)->GetGameObject()->SetActive(false);
    if (auto* capsule = host->GetComponent<engine::CapsuleCollider>())
        capsule->SetRadius(capsule->Radius() * 2.0f);
}

void SpikeBall::Move(glm::vec3 direction) {
    SpikeBallBehaviour* ball = _ball.Get();
    if (!ball) return;
    // Set before the controller check: without a controller the ball still spins but keeps its
    // facing.
    ball->Move = true;
    const Character* controller = player() ? player()->character.Get() : nullptr;
    if (!controller) return;
    const engine::Transform* t = controller->GetTransform();
    // The local arrow is mapped onto the controller's axes: (0, 0, 1) becomes its forward, (1, 0,
    // 0) its right.
    ball->Roll(direction.x * t->Right() + direction.z * t->Forward());
}

void SpikeBall::StopMove() {
    if (SpikeBallBehaviour* ball = _ball.Get()) ball->Move = false;
}

void SpikeBall::Jump(float /*force*/) {
    SpikeBallBehaviour* ball = _ball.Get();
    if (!ball) return;
    ball->Move = true;
    // The timer keeps its own reference to this ball, since `_ball` may point to another one 0.75
    // seconds later; if this ball is gone, the callback does nothing.
    engine::Ref<SpikeBallBehaviour> rolling(ball);
    InvokeCallback(
        JUMP_ROLL_TIME,
        [rolling] {
            if (SpikeBallBehaviour* b = rolling.Get()) b->Move = false;
        },
        false);
}

} // namespace Holvane
