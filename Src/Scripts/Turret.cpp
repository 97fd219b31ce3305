/*
 * Runs a turret through one cycle of idle, firing and spent. Fire seats the targeted enemy, starts
 * the recoil tween and launches a routine that restarts itself for each shot. Update counts the
 * firing time and calls StopTurret, which can also be called from outside by name. The _activate
 * and _dead flags tie these together: the first starts the clock, the second ends everything and
 * is never cleared.
 */
#include "Src/Scripts/Turret.h"

#include "Src/Scripts/AI/AIEnemy.h"
#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/InteractionController.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/PropFx.h"

#include "engine/animation/animator/Animator.h"
#include "engine/animation/tween/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<Turret>("Turret")
                     .Base<HVBehaviour>()
                     .Field("_bullet", &Turret::_bullet)
                     .Field("_shootPoint", &Turret::_shootPoint)
                     .Field("_autoExplode", &Turret::_autoExplode)
                     .Field("_deathMat", &Turret::_deathMat)
                     .Method("Fire", &Turret::Fire)
                     .Method("StopTurret", &Turret::StopTurret);

// The local z the gun moves to, not a distance from where it stands. One full recoil, there and
// back, takes 0.4 seconds.
constexpr float RECOIL_Z = -0.25f;
constexpr float RECOIL_DURATION = 0.2f;
constexpr float SEAT_JUMP_POWER = 3.0f;
constexpr float SEAT_JUMP_DURATION = 1.0f;
constexpr float BULLET_RANGE = 100.0f;
// Seconds for the whole path, whatever its length, so a bullet's speed depends on where it starts.
constexpr float BULLET_FLIGHT = 1.0f;
constexpr glm::vec3 BLAST_OFFSET{0.0f, 2.0f, 0.0f};

} // namespace

void Turret::OnCreated() {
    HVBehaviour::OnCreated();
    engine::Transform* t = GetTransform();
    _turret = t->ChildCount() > 0 ? t->Child(0) : nullptr;
    if (engine::Transform* gun = _turret.Get()) {
        _anim = gun->GetComponent<engine::Animator>();
        // The seat is the gun's third child, so the gun needs at least three children in this
        // order.
        if (gun->ChildCount() > 2) _sitPos = gun->Child(2);
    }
    if (engine::Transform* muzzle = _shootPoint.Get(); muzzle && muzzle->ChildCount() > 0)
        _flashFX = muzzle->Child(0)->GetComponent<engine::ParticleSystem>();
    // Collected once here, so that StopTurret can repaint the turret without searching for its
    // parts.
    for (engine::MeshRenderer* r : GetComponentsInChildren<engine::MeshRenderer>(true))
        _renderer.emplace_back(r);
    if (!_turret || !_sitPos || !_shootPoint)
        engine::Log::Warning("[Turret] " + Name() + " lacks its gun, seat or muzzle");
}

void Turret::Fire() {
    // One firing per turret: a second call is refused while it fires and after it is spent.
    if (_activate || _dead) return;
    EnemyHandler();
    // With no target or no seat nobody was seated. Returning before _activate is set leaves the
    // turret ready for a later call.
    if (!_myEnemy) return;
    _activate = true;
    if (_anim) _anim->SetTrigger("Launch");
    StartRoutine(Shoot());
    if (engine::Transform* gun = _turret.Get())
        engine::Tweens::LocalMoveAxis(gun, engine::Axis::Z, RECOIL_Z, RECOIL_DURATION)
            .SetLoops(-1, engine::LoopType::Yoyo);
}

// Takes the targeted enemy out of play and puts it on the seat. Its body is frozen, and its
// colliders, navigation and interaction are switched off, so that nothing else moves it while it
// rides the gun.
void Turret::EnemyHandler() {
    Player* p = player();
    Enemy* enemy = p ? p->Target() : nullptr;
    if (!enemy || !_sitPos) return;
    _myEnemy = enemy;
    if (engine::Rigidbody* rb = enemy->rb()) rb->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    for (engine::Collider* c : enemy->GetComponentsInChildren<engine::Collider>(true))
        c->SetEnabled(false);
    if (auto* capsule = enemy->GetComponent<engine::CapsuleCollider>()) capsule->SetEnabled(false);
    engine::Transform* et = enemy->GetTransform();
    et->SetParent(_sitPos.Get(), true);
    // The target is the seat's own origin, which is why the enemy must be parented to the seat
    // first.
    engine::Tweens::LocalJump(et, glm::vec3(0.0f), SEAT_JUMP_POWER, 1, SEAT_JUMP_DURATION);
    enemy->Sit();
    enemy->SetEnabled(false);
    enemy->EnablePhysics(false);
    if (auto* agent = enemy->GetComponent<engine::NavMeshAgent>()) agent->SetEnabled(false);
    // The AI component is destroyed rather than disabled, so it cannot be switched on again.
    if (AIEnemy* brain = enemy->GetComponent<AIEnemy>()) Destroy(brain);
    if (InteractionController* ic = enemy->interactionController.Get()) ic->SetEnabled(false);
    et->SetLocalEulerAngles(glm::vec3(0.0f));
}

// Fires one shot and then starts itself again. The wait comes first, so the first bullet leaves
// 0.1 seconds after Fire, and ten seconds give roughly a hundred shots. The check at the top ends
// the chain once the turret is dead.
engine::Routine Turret::Shoot() {
    if (_dead) co_return;
    co_await engine::Wait(SHOT_INTERVAL);
    if (_bullet && _shootPoint && _turret) {
        engine::GameObject* bullet = engine::Object::Instantiate(
            _bullet, _shootPoint->Position(), _turret->Rotation(), PropFx::MapObject(*this));
        // Each bullet is destroyed when its one-second flight ends.
        if (bullet) {
            engine::Transform* bt = bullet->GetTransform();
            // Towards a point measured from the world origin, as the level data was tuned for.
            engine::Tweens::Move(bt, BULLET_RANGE * bt->Forward(), BULLET_FLIGHT).OnComplete([bullet] {
                engine::Object::Destroy(bullet);
            });
        }
    }
    if (_flashFX) _flashFX->Play();
    StartRoutine(Shoot());
}

void Turret::Update() {
    if (!_activate || _dead) return;
    // The clock runs only while firing, since the line above returns in the other states.
    _timer += engine::Time::DeltaTime();
    if (_timer > FIRE_TIME) StopTurret();
}

void Turret::StopTurret() {
    if (_dead) return;
    // Set before the enemy is ended, so a call that comes back here returns at once.
    _dead = true;
    const glm::vec3 at = GetTransform()->Position();
    if (Enemy* seated = _myEnemy.Get()) seated->Destructible(true, EJECTION_FORCE, at);
    PropFx::SpawnEffect(_autoExplode, at + BLAST_OFFSET, PropFx::MapObject(*this));
    // The recoil loops without end and would keep a dead gun moving.
    if (_turret) engine::Tweens::Kill(_turret.Get());
    if (_anim) _anim->SetTrigger("Dead");
    for (const auto& r : _renderer)
        if (r && _deathMat) r->SetMaterial(_deathMat);
}

} // namespace Holvane
