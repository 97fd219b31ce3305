/*
 * Runs an enemy from its brain's control, through a spell under the player's, to its removal.
 * Update looks for ground and hands the body to physics where there is none; LateUpdate removes an
 * enemy that has fallen too far and feeds the animator from whatever moves it. StartControlled and
 * EndControlled switch sides through EnablePhysics. Deaths and the change into an ally end in
 * Destroy, and OnDestroyNotQuitting then informs the player and the step. _state, _dying, _canMove
 * and _canJump tie these paths together.
 */
#include "Src/Scripts/Enemy.h"

#include "Src/Scripts/AI/AIEnemy.h"
#include "Src/Scripts/AttractPower.h"
#include "Src/Scripts/Cam.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Genkidama.h"
#include "Src/Scripts/InteractionController.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Map/Step.h"
#include "Src/Scripts/Player/Character.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/PropFx.h"
#include "Src/Scripts/PulsePower.h"
#include "Src/Scripts/WeaponsHolder.h"

#include "Zelmark/Scripts/HVManager.h"
#include "Zelmark/Scripts/Sound/SoundManager.h"
#include "Zelmark/Scripts/VibrationManager.h"

#include "engine/animation/animator/Animator.h"
#include "engine/animation/constraints/LookAtConstraint.h"
#include "engine/animation/rig/Rig.h"
#include "engine/animation/tween/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace Holvane {

namespace {

// The layer mask is read as an int; the animator as a handle.
int MaskOf(const Enemy& e) { return static_cast<int>(e.mask); }
// The cast keeps the bits, so -1 in the data becomes a mask with all 32 bits set.
void SetMask(Enemy& e, int value) { e.mask = static_cast<uint32_t>(value); }
engine::Ref<engine::Animator> AnimatorOf(const Enemy& e) {
    return engine::Ref<engine::Animator>(e.animator());
}
void SetAnimatorRef(Enemy& e, engine::Ref<engine::Animator> a) { e.SetAnimator(a.Get()); }

const auto reg = engine::Reflect<Enemy>("Enemy")
                     .Base<HVBehaviour>()
                     .Field("range", &Enemy::range)
                     .Field("interactionController", &Enemy::interactionController)
                     .Field("Head", &Enemy::Head)
                     .Field("FxExplodeHead", &Enemy::FxExplodeHead)
                     .Field("Genkidama", &Enemy::Genkidama)
                     .Field("Pulse", &Enemy::Pulse)
                     .Field("Attract", &Enemy::Attract)
                     .Field("FxPopAlly", &Enemy::FxPopAlly)
                     .Field("fxFall", &Enemy::fxFall)
                     .Field("allys", &Enemy::allys)
                     .Field("materials", &Enemy::materials)
                     .Field("lookPoint", &Enemy::lookPoint)
                     .Field("ragdoll", &Enemy::ragdoll)
                     .Property("mask", &MaskOf, &SetMask)
                     .Field("fxBoost", &Enemy::fxBoost)
                     .Field("carryPlace", &Enemy::carryPlace)
                     .Field("_swords", &Enemy::_swords)
                     .Field("isRunner", &Enemy::isRunner)
                     .Field("sitting", &Enemy::sitting)
                     .Field("hisStep", &Enemy::hisStep)
                     .Property("animator", &AnimatorOf, &SetAnimatorRef)
                     .Method("Activation", &Enemy::Activation)
                     .Method("StartControlled", &Enemy::StartControlled)
                     .Method("EndControlled", &Enemy::EndControlled)
                     .Method("ResetLookAt", &Enemy::ResetLookAt)
                     .Method("StopMovement", &Enemy::StopMovement)
                     .Method("Jump", &Enemy::Jump)
                     .Method("ResetJump", &Enemy::ResetJump)
                     .Method("Slash", &Enemy::Slash)
                     .Method("GrowUp", &Enemy::GrowUp)
                     .Method("Attack", &Enemy::Attack)
                     .Method("Sit", &Enemy::Sit)
                     .Method("Damage", &Enemy::Damage)
                     .Method("FootStep", &Enemy::FootStep)
                     .Method("ExplodeHead", &Enemy::ExplodeHead)
                     .Method("GenkidamaPower", &Enemy::GenkidamaPower)
                     .Method("PulsePower", &Enemy::PulsePower)
                     .Method("AttractePower", &Enemy::AttractePower)
                     .Method("DoSpinner", &Enemy::DoSpinner)
                     .Method("PauseEnemy", &Enemy::PauseEnemy)
                     .Method("Ally", &Enemy::Ally);

constexpr float SOUND_DELTA = 0.03f;
constexpr float RAY_LIFT = 0.5f;
constexpr float RAY_LENGTH = 5.0f;
constexpr float FALL_LIMIT = -5.0f;
constexpr float ANIMATOR_DAMP = 0.1f;
constexpr float JUMP_RESET_DELAY = 0.75f;
constexpr float GROW_FACTOR = 1.5f;
constexpr float GROW_DURATION = 1.0f;
// FootStep compares the local x scale with this. From a scale of 1, three calls of GrowUp give
// 3.375, still below it, and the fourth gives about 5.06.
constexpr float BIG_SCALE = 3.9f;
constexpr float FOOTSTEP_REACH = 100.0f;
// Divides the int force in Die: BALL_FORCE, 30, gives a strength of 2 and SPIN_FORCE, 1000, gives
// 66.
constexpr int EJECTION_DIVISOR = 15;
constexpr float EJECTION_RADIUS = 15.0f;
constexpr float EJECTION_UPWARDS = 1.1f;
constexpr float HEAD_TIME = 1.0f;
constexpr float HEAD_SHAKE = 0.2f;
constexpr float HEAD_SCALE = 3.0f;
constexpr float BALL_SHRINK = 0.05f;
constexpr float BALL_SHRINK_TIME = 1.0f;
constexpr float BALL_GROW_TIME = 0.5f;
constexpr float BALL_MOVE_TIME = 1.0f;
constexpr int BALL_FORCE = 30;
constexpr float SWORD_POP_TIME = 0.2f;
constexpr int SPIN_FORCE = 1000;
constexpr float POP_LIFT = 1.5f;
const glm::vec3 ONE_UP(0.0f, 1.0f, 0.0f);
const glm::quat UNROTATED(1.0f, 0.0f, 0.0f, 0.0f);

// Silent when the kit or its sound manager is missing, so callers pass hvManager() unchecked.
void PlaySound(Zelmark::HVManager* kit, const std::string& name, float volume) {
    Zelmark::SoundManager* sound = kit ? kit->soundManager() : nullptr;
    if (sound) sound->PlayEffect(name, volume, engine::Random::Range(0.8f, 1.2f), "", SOUND_DELTA);
}

// Both ends included.
int Pick(int from, int to) { return engine::Random::Range(from, to + 1); }

// Walks the target's tree and looks up each child by name in the source. A part with no match
// keeps its pose, and so does everything beneath it. The two roots are not touched, as local
// values are copied from their children downwards.
void CopyPose(const engine::Transform& from, engine::Transform& to) {
    for (size_t i = 0; i < to.ChildCount(); ++i) {
        engine::Transform* part = to.Child(i);
        const engine::Transform* source = from.Find(part->Name());
        if (!source) continue;
        part->SetLocalPositionAndRotation(source->LocalPosition(), source->LocalRotation());
        CopyPose(*source, *part);
    }
}

} // namespace

// Start looks the animator up again on the object, so one set before Start does not last.
void Enemy::SetAnimator(engine::Animator* a) { _animator = a; }

// The last interactable decides what is allowed, as a Carriable does with its own list; with none,
// every action is allowed.
bool Enemy::IsActionAllowed(PlayerActions action) const {
    IInteractable* held = interactionController ? interactionController->lastInteraction() : nullptr;
    return held ? held->AllowedAction(action) : true;
}

bool Enemy::IsBrainOn() const { return _aiEnemy && _aiEnemy->Enabled(); }

void Enemy::Start() {
    _weaponHolder = GetComponent<WeaponsHolder>();
    _aiEnemy = GetComponent<AIEnemy>();
    // The brain stays off until something turns it on, such as Activation or EnablePhysics(false).
    if (_aiEnemy) _aiEnemy->SetEnabled(false);

    _animator = GetComponent<engine::Animator>();
    _rb = GetComponent<engine::Rigidbody>();
    _skinMeshRenderer = GetComponentInChildren<engine::SkinnedMeshRenderer>();
    // Kept so that EndControlled can undo the change of materials made by StartControlled.
    if (_skinMeshRenderer) _baseMaterials = _skinMeshRenderer->SharedMaterials();

    _lookAtConstraint = GetComponent<engine::LookAtConstraint>();
    if (engine::LookAtConstraint* lookAt = _lookAtConstraint.Get()) {
        // Fills the look-at source now, while the constraint itself stays off until
        // StartControlled.
        ResetLookAt();
        lookAt->SetEnabled(false);
    }
    if (isRunner && _animator) _animator->SetBool("Run", true);
}

void Enemy::Update() { CheckGround(); }

bool Enemy::CheckGround() {
    const engine::Transform* t = GetTransform();
    const glm::vec3 origin = t->Position() + glm::vec3(0.0f, RAY_LIFT, 0.0f);
    // The ray follows the enemy's own down axis. Starting 0.5 above its position and 5 long, it
    // reaches ground up to 4.5 below an upright enemy.
    _isGrounded = engine::Physics::Raycast(origin, -t->Up(), RAY_LENGTH, mask);
    if (!_isGrounded) {
        // One walking over a pit keeps its stride as it drops, so it goes in rather than
        // stopping dead on the rim with its brain off.
        const bool walking = _rb && _rb->IsKinematic() && IsBrainOn() && _aiEnemy->navAgent;
        // Read before EnablePhysics switches off the brain. From the next frame the body is no
        // longer kinematic, so walking is false and the stride is handed over once, not on each
        // frame of the fall.
        const glm::vec3 stride = walking ? _aiEnemy->navAgent->Velocity() : glm::vec3(0.0f);
        EnablePhysics(true);
        // The second kinematic check matters for a sitting enemy: EnablePhysics leaves it alone,
        // so its body may still be kinematic.
        if (walking && _rb && !_rb->IsKinematic()) _rb->SetVelocity(stride);
    }
    if (_isGrounded) {
        _lastGround = t->Position();
        _hadGround = true;
    }
    return _isGrounded;
}

void Enemy::LateUpdate() {
    const engine::Transform* t = GetTransform();
    // Once Die has set _dying, this branch is skipped, so an enemy already on its way out gives no
    // second cry.
    if (t->Position().y < FALL_LIMIT && !_dying) {
        // Gone without a ragdoll, but not unseen: the cry, and a puff where it went over.
        _dying = true;
        PlaySound(hvManager(), "DeathMan" + std::to_string(Pick(1, 11)), 1.0f);
        PropFx::SpawnEffect(fxFall, _hadGround ? _lastGround : t->Position(), PropFx::MapObject(*this));
        Destroy(GetGameObject());
    }

    glm::vec3 velocity(0.0f);
    // Under the player's control the rigidbody moves the enemy; otherwise the agent does, and its
    // velocity is the one to show.
    if (_state == State::Controlled) {
        if (_rb) velocity = _rb->Velocity();
    } else if (_aiEnemy && _aiEnemy->navAgent) {
        velocity = _aiEnemy->navAgent->Velocity();
    }
    velocity.y = 0.0f;
    // Slower speeds pass unchanged and faster ones are cut to length 1, so both animator values
    // stay between -1 and 1. A velocity of (3, 0, 4) becomes (0.6, 0, 0.8).
    if (velocity.x * velocity.x + velocity.z * velocity.z > 1.0f) velocity = glm::normalize(velocity);

    if (engine::Animator* a = _animator.Get()) {
        const float dt = engine::Time::DeltaTime();
        // Splits the motion along the enemy's own axes: sideways here, forwards in the next value.
        a->SetFloat("Direction", glm::dot(velocity, t->Right()), ANIMATOR_DAMP, dt);
        a->SetFloat("Speed", glm::dot(velocity, t->Forward()), ANIMATOR_DAMP, dt);
    }
}

void Enemy::StartControlled() {
    EnablePhysics(true);
    if (_lookAtConstraint) _lookAtConstraint->SetEnabled(true);
    if (engine::Animator* a = _animator.Get()) {
        // An attack set by the brain this frame must not play out under the player's hand.
        a->ResetTrigger("Attack");
        a->SetBool("Controlled", true);
    }
    if (_skinMeshRenderer) _skinMeshRenderer->SetSharedMaterials(materials);
    _state = State::Controlled;
}

void Enemy::EndControlled() {
    if (_lookAtConstraint) _lookAtConstraint->SetEnabled(false);
    // Released in the air, the enemy stays with physics so that it goes on falling instead of
    // being frozen as a kinematic body.
    if (_isGrounded) EnablePhysics(false);
    _state = State::Normal;
    if (_animator) _animator->SetBool("Controlled", false);
    if (_skinMeshRenderer) _skinMeshRenderer->SetSharedMaterials(_baseMaterials);
}

// Keeps physics and the brain opposed, so that just one of them moves the enemy. A sitting enemy
// is left with whatever body and brain state it had.
void Enemy::EnablePhysics(bool enable) {
    if (sitting) return;
    if (_rb) _rb->SetKinematic(!enable);
    if (_aiEnemy) _aiEnemy->SetEnabled(!enable);
}

void Enemy::Activation() {
    if (_aiEnemy) _aiEnemy->SetEnabled(true);
}

void Enemy::ResetLookAt() {
    engine::LookAtConstraint* lookAt = _lookAtConstraint.Get();
    if (!lookAt) return;
    // An empty source is added first so that index 0 exists for GetSource.
    if (lookAt->SourceCount() == 0) lookAt->AddSource({});
    engine::ConstraintSource source = lookAt->GetSource(0);
    const Player* p = player();
    const Character* controller = p ? p->character.Get() : nullptr;
    // With no player or no character the source points at nothing. The source is a local copy, so
    // it has to be written back below.
    source.sourceTransform = controller ? controller->GetTransform() : nullptr;
    lookAt->SetSource(0, source);
}

// Move, Jump, Slash and GrowUp call this before they act, so weapon colliders still on from an
// earlier swing do not stay on during the new action.
void Enemy::WeaponCollidersOff() {
    if (WeaponsHolder* weapons = _weaponHolder.Get(); weapons && !weapons->CollidersDeactivated())
        weapons->DeactivateWeaponColliders();
}

void Enemy::Move(glm::vec3 localMovement) {
    if (!_canMove) return;
    WeaponCollidersOff();
    // Sets the whole velocity, the vertical part included, from a movement given in the enemy's
    // local space.
    if (_rb) _rb->SetVelocity(GetTransform()->TransformDirection(localMovement) * _controlledMoveSpeed);
}

void Enemy::StopMovement() {
    if (!_rb) return;
    _rb->SetVelocity(glm::vec3(0.0f));
    _rb->SetAngularVelocity(glm::vec3(0.0f));
}

void Enemy::Jump(int forceJump) {
    if (!_canJump) return;
    // The lock runs on time, not on landing: ResetJump opens it 0.75 seconds later.
    _canJump = false;
    WeaponCollidersOff();
    PlaySound(hvManager(), "Jump", 1.0f);
    if (_animator) _animator->SetTrigger("Jump");
    // Replaces the velocity, so sideways motion is dropped at take-off until Move sets it again.
    if (_rb) _rb->SetVelocity(glm::vec3(0.0f, static_cast<float>(forceJump), 0.0f));
    // The string is the name under which ResetJump is registered above; renaming one means
    // renaming the other.
    Invoke("ResetJump", JUMP_RESET_DELAY);
}

void Enemy::ResetJump() { _canJump = true; }

void Enemy::Slash() {
    WeaponCollidersOff();
    if (_animator) _animator->SetTrigger("Slash");
}

void Enemy::GrowUp() {
    // _canMove doubles as the lock for growing: a call during a grow is ignored, so the scale is
    // not multiplied again from a half-grown size. Move is blocked for the same second.
    if (!_canMove) return;
    _canMove = false;
    WeaponCollidersOff();
    PlaySound(hvManager(), "Grow", 1.0f);
    if (fxBoost) fxBoost->SetActive(true);
    if (_animator) _animator->SetTrigger("GrowUp");
    engine::Transform* t = GetTransform();
    // The callback holds a Ref instead of a bare pointer, so it can tell when the enemy is gone.
    engine::Ref<Enemy> self(this);
    engine::Tweens::Scale(t, t->LocalScale() * GROW_FACTOR, GROW_DURATION).OnComplete([self] {
        Enemy* enemy = self.Get();
        if (!enemy) return;
        if (enemy->fxBoost) enemy->fxBoost->SetActive(false);
        enemy->_canMove = true;
    });
}

void Enemy::Attack() {
    if (_animator) _animator->SetTrigger("Attack");
}

void Enemy::Sit() {
    if (_animator) _animator->SetTrigger("Sit");
    // From here on EnablePhysics does nothing, so neither the ground check nor the player's
    // control changes the body or the brain.
    sitting = true;
}

void Enemy::Destructible(bool ejection, int force, glm::vec3 forceSource) {
    Die(ejection, force, forceSource);
}

// May be called again before the object is gone. Later calls repeat the vibration, the punch sound
// and any push on the ragdoll, but the pose and the cry belong to the first.
void Enemy::Die(bool ejection, int force, glm::vec3 forceSource) {
    Zelmark::HVManager* kit = hvManager();
    if (Zelmark::VibrationManager* vibration = kit ? kit->vibrationManager() : nullptr)
        vibration->LightImpact(SOUND_DELTA, "");
    PlaySound(kit, "Punch" + std::to_string(Pick(1, 3)), 1.0f);

    engine::GameObject* body = ragdoll.Get();
    // Has to be worked out before _dying is set on the next line. A ragdoll already active also
    // counts as an earlier death.
    const bool firstDeath = !_dying && !(body && body->ActiveSelf());
    _dying = true;
    if (body) {
        Map* map = game() ? game()->map() : nullptr;
        // The pose is copied while the ragdoll is still inactive, so that it appears in the
        // enemy's last stance.
        if (firstDeath) PoseRagdoll();
        // Moved under the map, or to no parent at all, so that destroying the enemy does not take
        // the ragdoll along.
        body->GetTransform()->SetParent(map ? map->GetTransform() : nullptr, true);
    }
    if (firstDeath) PlaySound(kit, "DeathMan" + std::to_string(Pick(1, 11)), 1.0f);
    if (body) {
        body->SetActive(true);
        if (ejection) {
            // Whole numbers on purpose: a light touch (force below 15) drops the body unpushed.
            const float strength = static_cast<float>(force / EJECTION_DIVISOR);
            engine::Rigidbody::AddExplosionForceInChildren(body, strength, forceSource, EJECTION_RADIUS,
                                                           EJECTION_UPWARDS, engine::ForceMode::Impulse);
        }
    }
    Destroy(GetGameObject());
}

void Enemy::PoseRagdoll() {
    engine::GameObject* body = ragdoll.Get();
    if (!body) return;
    if (auto* rig = body->GetComponent<engine::Rig>()) rig->Build();
    CopyPose(*GetTransform(), *body->GetTransform());
}

// Does not hurt this enemy: it is the enemy's own blow landing, and it can lose the game for the
// player. The vibration and the sound come even when the blow does not count.
void Enemy::Damage() {
    Zelmark::HVManager* kit = hvManager();
    if (Zelmark::VibrationManager* vibration = kit ? kit->vibrationManager() : nullptr)
        vibration->HeavyImpact(SOUND_DELTA, "");
    PlaySound(kit, "Punch" + std::to_string(Pick(1, 3)), 1.0f);
    // The hit frame of an attack begun before the laser took the enemy must not end the level.
    if (_state != State::Normal || !IsBrainOn()) return;
    if (Game* g = game()) g->Lose();
}

void Enemy::FootStep() {
    // Steps sound just while the brain is on, so an enemy under the player's control is silent.
    if (!IsBrainOn()) return;
    SoundFootstep(GetTransform()->LocalScale().x > BIG_SCALE);
}

void Enemy::SoundFootstep(bool isBig) {
    if (isBig) {
        PlaySound(hvManager(), "BigFootstep", 0.5f);
        return;
    }
    const Player* p = player();
    if (!p) return;
    const float d = glm::distance(GetTransform()->Position(), p->GetTransform()->Position());
    if (d >= FOOTSTEP_REACH) return;
    // The volume falls in a straight line with distance: 0.1 beside the player, 0.075 at 25 units,
    // nothing at 100. Heavy steps, handled above, ignore distance.
    PlaySound(hvManager(), "Footstep_Concrete" + std::to_string(Pick(1, 4)),
              (FOOTSTEP_REACH - d) / FOOTSTEP_REACH * 0.1f);
}

void Enemy::OnDestroyNotQuitting() {
    // A grow still running must not finish on a destroyed enemy.
    engine::Tweens::Kill(GetTransform());
    if (Player* p = player()) p->TestLoseTarget(this);
    Step* step = hisStep.Get();
    // Outside play the step is left as it is, so enemies removed at other times do not count
    // towards finishing it.
    if (!step || !game() || game()->state() != Game::States::Playing) return;
    // The enemy is taken out first, so that the check for the step's end no longer finds it.
    step->RemoveEnemy(this);
    step->CheckEndStep();
}

void Enemy::ExplodeHead() {
    engine::Transform* head = Head ? Head->GetTransform() : nullptr;
    if (!head) {
        engine::Log::Warning("[Enemy] " + Name() + " has no head to explode");
        return;
    }
    engine::Tweens::ShakePosition(head, HEAD_TIME, glm::vec3(HEAD_SHAKE), 1, 90.0f, false, true,
                                  engine::ShakeRandomness::Full);
    engine::Ref<Enemy> self(this);
    // Scales to a fixed size of 3, whatever the head's size was, over the same second as the
    // shake. The burst hangs on the end of this tween alone.
    engine::Tweens::Scale(head, glm::vec3(HEAD_SCALE), HEAD_TIME)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self] {
            if (Enemy* enemy = self.Get()) enemy->BurstHead();
        });
}

void Enemy::BurstHead() {
    const glm::vec3 at = Head ? Head->GetTransform()->Position() : GetTransform()->Position();
    engine::GameObject* burst = PropFx::SpawnEffect(FxExplodeHead, at, PropFx::MapObject(*this));
    // Qualified, because inside Enemy the plain name PulsePower means the method. The same holds
    // for Genkidama, which is also a field.
    if (Holvane::PulsePower* pulse = burst ? burst->GetComponent<Holvane::PulsePower>() : nullptr)
        pulse->LaunchPulse(0.0f, this);
    else
        engine::Log::Warning("[Enemy] " + Name() + " has no head burst with a pulse");
    // Goes straight to Destroy instead of Die, so there is no ragdoll or cry, and it happens even
    // when no burst could be spawned.
    Destroy(GetGameObject());
}

void Enemy::GenkidamaPower() {
    engine::Transform* t = GetTransform();
    engine::Ref<Enemy> self(this);
    // The death hangs on this shrink, which starts before the ball is spawned, so the enemy dies
    // even when there is no ball.
    engine::Tweens::Scale(t, glm::vec3(BALL_SHRINK), BALL_SHRINK_TIME).OnComplete([self] {
        if (Enemy* enemy = self.Get()) enemy->Die(true, BALL_FORCE, enemy->GetTransform()->Position());
    });
    const glm::vec3 at = t->Position() + ONE_UP;
    engine::GameObject* ball = PropFx::SpawnEffect(Genkidama, at, PropFx::MapObject(*this));
    if (!ball) {
        engine::Log::Warning("[Enemy] " + Name() + " has no energy ball");
        return;
    }
    engine::Transform* bt = ball->GetTransform();
    // Starts from nothing and is full-sized after half a second, while the enemy needs a full
    // second to shrink.
    bt->SetLocalScale(glm::vec3(0.0f));
    engine::Tweens::Scale(bt, glm::vec3(1.0f), BALL_GROW_TIME);
    if (Holvane::Genkidama* power = ball->GetComponent<Holvane::Genkidama>()) power->LaunchGenkidama(this);
    // Lifts the enemy one unit into the ball's starting point, in the same second as the shrink.
    engine::Tweens::Move(t, at, BALL_MOVE_TIME, false);
}

void Enemy::PulsePower() {
    engine::GameObject* pulse =
        PropFx::SpawnEffect(Pulse, GetTransform()->Position() + ONE_UP, PropFx::MapObject(*this));
    if (!pulse) {
        engine::Log::Warning("[Enemy] " + Name() + " has no pulse");
        return;
    }
    // Without a camera the pulse keeps the rotation it was spawned with.
    if (const engine::Camera* camera = cam() ? cam()->hvCamera.Get() : nullptr)
        pulse->GetTransform()->LookAt(camera->GetTransform()->Position());
    if (Holvane::PulsePower* power = pulse->GetComponent<Holvane::PulsePower>()) power->LaunchPulse(0.0f);
}

void Enemy::AttractePower() {
    engine::GameObject* field =
        PropFx::SpawnEffect(Attract, GetTransform()->Position() + ONE_UP, PropFx::MapObject(*this));
    if (!field) {
        engine::Log::Warning("[Enemy] " + Name() + " has no attraction field");
        return;
    }
    if (AttractPower* power = field->GetComponent<AttractPower>()) power->LaunchAttract();
}

void Enemy::DoSpinner() {
    // Switched off so that the agent does not steer the enemy during the spin.
    if (auto* agent = GetComponent<engine::NavMeshAgent>()) agent->SetEnabled(false);
    if (_animator) _animator->SetTrigger("Spinner");
    for (const engine::Ref<engine::GameObject>& sword : _swords) {
        engine::GameObject* s = sword.Get();
        if (!s) continue;
        s->SetActive(true);
        engine::Transform* st = s->GetTransform();
        // The full size has to be read before the scale is zeroed, as it is the tween's goal.
        const glm::vec3 scale = st->LocalScale();
        st->SetLocalScale(glm::vec3(0.0f));
        engine::Tweens::Scale(st, scale, SWORD_POP_TIME);
    }
    StartRoutine(Turn());
}

// Spins until SPIN_TIME has passed, then kills the enemy. The loop tests at its end, so there is
// at least one step and one frame's wait.
engine::Routine Enemy::Turn() {
    float t = 0.0f;
    do {
        const float dt = engine::Time::DeltaTime();
        engine::Transform* root = GetTransform();
        // Turns the second child and not the root, so the axes used for movement, the ground ray
        // and the animator stay steady.
        if (root->ChildCount() > 1) root->Child(1)->Rotate(glm::vec3(0.0f, SPIN_SPEED * dt, 0.0f));
        t += dt;
        co_await engine::NextFrame{};
    } while (t < SPIN_TIME);
    // The push comes from two units below, which throws the ragdoll upwards.
    Die(true, SPIN_FORCE, GetTransform()->Position() - 2.0f * ONE_UP);
}

// Flips each switch instead of setting it, so pausing and resuming are the same call. Calls must
// come in pairs, and a grow or a jump timer ending in between sets its flag back to true by
// itself.
void Enemy::PauseEnemy() {
    _canMove = !_canMove;
    _canJump = !_canJump;
    if (AIEnemy* brain = _aiEnemy.Get()) {
        // The brain's switch carries its agent along; the agent is then flipped on its own.
        brain->SetEnabled(!brain->Enabled());
        if (engine::NavMeshAgent* agent = brain->navAgent.Get()) agent->SetEnabled(!agent->Enabled());
    }
    if (engine::Animator* a = _animator.Get()) a->SetEnabled(!a->Enabled());
}

void Enemy::Ally() {
    // One empty entry is enough to refuse the change, which guarantees that the pick below is not
    // null.
    if (allys.empty() || std::ranges::any_of(allys, [](const TemplateRef& t) { return !t; })) {
        engine::Log::Warning("[Enemy] " + Name() + " has no ally to turn into");
        return;
    }
    // The upper bound is left out of the draw: three allies give an index of 0, 1 or 2.
    const TemplateRef& pick = allys[engine::Random::Range(0, static_cast<int>(allys.size()))];
    engine::GameObject* map = PropFx::MapObject(*this);
    const glm::vec3 at = GetTransform()->Position();
    engine::Object::Instantiate(pick, at, UNROTATED, map);
    PropFx::SpawnEffect(FxPopAlly, at + POP_LIFT * ONE_UP, map);
    // Out of the world at once: the ally's touch must not find it before the end of the frame.
    GetGameObject()->SetActive(false);
    // Bypasses Die, so there is no cry or ragdoll.
    Destroy(GetGameObject());
}

} // namespace Holvane
