/*
 * Keeps an enemy's control state and its ties to its step, the player and the game. Death runs
 * along one path: Destructible hands over to Die, which destroys the game object, and the destroy
 * hook then cuts those ties.
 */
#include "Src/Scripts/Enemy/Enemy.h"

#include "Src/Scripts/Game.h"
#include "Src/Scripts/Interaction/InteractionController.h"
#include "Src/Scripts/Map/Step.h"
#include "Src/Scripts/Player/Player.h"

#include "engine/animation/animator/Animator.h"
#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<Enemy>("Enemy").Base<HVBehaviour>().Field("lookPoint", &Enemy::lookPoint);

} // namespace

void Enemy::SetAnimator(engine::Animator* a) { _animator = a; }

// The controller's last interaction decides. Without a controller, or with nothing interacted
// with, every action is allowed.
bool Enemy::IsActionAllowed(PlayerActions action) const {
    IInteractable* held = interactionController ? interactionController->lastInteraction() : nullptr;
    return held ? held->AllowedAction(action) : true;
}

void Enemy::StartControlled() { _state = State::Controlled; }
void Enemy::EndControlled() { _state = State::Normal; }
void Enemy::EnablePhysics(bool) {}
void Enemy::Activation() { _activated = true; }
void Enemy::ResetLookAt() {}
void Enemy::Move(glm::vec3) {}
void Enemy::StopMovement() {}
void Enemy::Jump(int) {}
void Enemy::ResetJump() { _canJump = true; }
void Enemy::Slash() {}
void Enemy::GrowUp() {}
void Enemy::Attack() {}
void Enemy::Sit() { sitting = true; }
void Enemy::Destructible(bool ejection, int force, glm::vec3 forceSource) { Die(ejection, force, forceSource); }
void Enemy::Die(bool, int, glm::vec3) { Destroy(GetGameObject()); }
void Enemy::Damage() {}
void Enemy::FootStep() {}
void Enemy::SoundFootstep(bool) {}
void Enemy::Start() {}
void Enemy::Update() {}
void Enemy::LateUpdate() {}
bool Enemy::CheckGround() { return _isGrounded; }

// The player's target is tested first, so that this happens even for an enemy without a step.
void Enemy::OnDestroyNotQuitting() {
    if (Player* p = player()) p->TestLoseTarget(this);
    Step* step = hisStep.Get();
    if (!step) return;
    // Leaves the step before the end check, so that the check no longer finds this enemy there.
    step->RemoveEnemy(this);
    // In any state but Playing the enemy still leaves the step, but the end check isn't run.
    if (game() && game()->state() == Game::States::Playing) step->CheckEndStep();
}

} // namespace Holvane
