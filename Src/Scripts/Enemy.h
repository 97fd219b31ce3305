#pragma once
// An enemy of a level: driven by its brain, or held by the player's laser and steered by the
// controller's commands; wakes with its step, falls, and dies with a ragdoll.
#include "Src/Scripts/Interfaces/IDestructible.h"
#include "Src/Scripts/PlayerActions.h"
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace engine {
class Animator;
class GameObject;
class LookAtConstraint;
class Material;
class Rigidbody;
class SkinnedMeshRenderer;
} // namespace engine

namespace Holvane {

class AIEnemy;
class InteractionController;
class Step;
class WeaponsHolder;

class Enemy : public HVBehaviour, public IDestructible {
public:
    enum class State : int { Normal = 0, Controlled = 1 };
    using TemplateRef = std::shared_ptr<const engine::Template>;
    using MaterialRef = std::shared_ptr<const engine::Material>;

    float range = 3.0f;
    engine::Ref<InteractionController> interactionController;
    engine::Ref<engine::GameObject> Head;
    TemplateRef FxExplodeHead;
    TemplateRef Genkidama;
    TemplateRef Pulse;
    TemplateRef Attract;
    TemplateRef FxPopAlly;
    // The puff left at the edge that an enemy fell from, when it drops out of the level.
    TemplateRef fxFall;
    std::vector<TemplateRef> allys;
    std::vector<MaterialRef> materials;
    // Where the controller aims while it holds this enemy; the enemy's own object if unset.
    engine::Ref<engine::Transform> lookPoint;
    engine::Ref<engine::GameObject> ragdoll;
    uint32_t mask = 0;
    engine::Ref<engine::GameObject> fxBoost;
    engine::Ref<engine::Transform> carryPlace;
    std::vector<engine::Ref<engine::GameObject>> _swords;
    bool isRunner = false;
    bool sitting = false;
    engine::Ref<Step> hisStep;

    State _State() const { return _state; }
    engine::Animator* animator() const { return _animator.Get(); }
    void SetAnimator(engine::Animator* a);
    engine::Rigidbody* rb() const { return _rb.Get(); }
    AIEnemy* aiEnemy() const { return _aiEnemy.Get(); }
    WeaponsHolder* weaponHolder() const { return _weaponHolder.Get(); }
    bool IsControlled() const { return _state == State::Controlled; }
    bool IsGrounded() const { return _isGrounded; }
    bool CanMove() const { return _canMove; }
    bool CanJump() const { return _canJump; }

    bool IsActionAllowed(PlayerActions action) const;
    void StartControlled();
    void EndControlled();
    void EnablePhysics(bool enable);
    // Wakes the brain once the controller has landed on the enemy's step.
    void Activation();
    // A brain that was removed counts as off.
    bool IsBrainOn() const;
    void ResetLookAt();
    void Move(glm::vec3 localMovement);
    void StopMovement();
    void Jump(int forceJump);
    void ResetJump();
    void Slash();
    void GrowUp();
    void Attack();
    void Sit();
    void Destructible(bool ejection, int force, glm::vec3 forceSource) override;
    void Die(bool ejection, int force, glm::vec3 forceSource);
    // Animation events.
    void Damage();
    void FootStep();
    void SoundFootstep(bool isBig);

    // Powers. None checks the game state or whether another power already runs.
    // The head swells for a second and bursts, ending the step's enemies around it but this one,
    // which leaves without its death.
    void ExplodeHead();
    // Shrinks into an energy ball that it creates, and dies a second later.
    void GenkidamaPower();
    // A pulse above the enemy ends every enemy of the step within its reach, this one included.
    void PulsePower();
    // A field above the enemy pulls the step's enemies within its reach, this one included.
    void AttractePower();
    // Swords out and two seconds of spinning, then death.
    void DoSpinner();
    // Freezes the enemy, or unfreezes it when frozen.
    void PauseEnemy();
    // Replaced by one of its ally templates, picked at random.
    void Ally();

    static constexpr float SPIN_TIME = 2.0f;
    static constexpr float SPIN_SPEED = 300.0f;

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroyNotQuitting() override;

private:
    bool CheckGround();
    void WeaponCollidersOff();
    // Gives the ragdoll the pose the body has now, so it falls from where the body stood.
    void PoseRagdoll();
    void BurstHead();
    engine::Routine Turn();

    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::LookAtConstraint> _lookAtConstraint;
    engine::Ref<engine::SkinnedMeshRenderer> _skinMeshRenderer;
    engine::Ref<WeaponsHolder> _weaponHolder;
    engine::Ref<engine::Rigidbody> _rb;
    engine::Ref<AIEnemy> _aiEnemy;
    std::vector<MaterialRef> _baseMaterials;
    float _controlledMoveSpeed = 5.0f;
    bool _isGrounded = false;
    bool _canMove = true;
    bool _canJump = true;
    State _state = State::Normal;
    // Set by the first Die, so a second one in the same frame cries no more.
    bool _dying = false;
    // Where the last ground check found ground under the enemy: the edge, once it has fallen.
    glm::vec3 _lastGround{0.0f};
    bool _hadGround = false;
};

} // namespace Holvane
