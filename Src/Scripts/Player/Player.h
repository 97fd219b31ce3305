#pragma once
// The player: laser aim, mind control of an enemy, the controller it owns and its events.
#include "Src/Scripts/PlayerActions.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/render/Gradient.h"

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace engine {
class LineRenderer;
class LookAtConstraint;
class PanGesture;
} // namespace engine

namespace Holvane {

class Character;
class CustomizeMenu;
class Enemy;
class Map;

class Player : public HVBehaviour {
public:
    using CharacterTemplate = std::shared_ptr<const engine::Template>;

    Player();
    ~Player() override;

    engine::Gradient laserActif;
    std::vector<CharacterTemplate> characters;
    CharacterTemplate Special1;
    CharacterTemplate Special2;
    CharacterTemplate Special3;
    CharacterTemplate Special4;
    // The controller now under the player's object; a handle, so a swapped-out one reads null.
    engine::Ref<Character> character;
    engine::Gradient laserNull;
    engine::Ref<CustomizeMenu> customizeMenu;

    Enemy* Target() const { return _target.Get(); }
    bool UsingButton() const { return _usingButton; }
    void SetUsingButton(bool using_) { _usingButton = using_; }
    float Range() const { return _range; }
    engine::LineRenderer* AimLine() const { return _aimLine.Get(); }
    engine::LookAtConstraint* LookAt() const { return _lookAtConstraint.Get(); }

    void SetTarget(Enemy* enemy);
    void LoseTarget();
    void TestLoseTarget(Enemy* enemy);

    void CharacterInstance(Map* map);
    CharacterTemplate GetCurrentGamepad(int level) const;
    void ChangeCharacterSpecial(const CharacterTemplate& special);
    void ChangeCharacterSpecial1();
    void ChangeCharacterSpecial2();
    void ChangeCharacterSpecial3();
    void ChangeCharacterSpecial4();

    static float ClampAngle(float angle, float from, float to);
    void SetLookAtTarget();
    void EndLookAtTarget();
    void SetLineRenderer(const glm::vec3& endPos);
    void OnStateChanged(Game::States state);

    // Orders from the controller's buttons: each needs a controlled enemy (and, for most, its
    // permission), gives the command and then raises the matching event; refused, nothing.
    void ActionB1(int forceJump);
    void ActionB2();
    void ActionB3();
    void ActionB4();
    void ActionGiantButton();
    void ActionExtra();
    // Powers: each needs a controlled enemy that allows Interact, and raises no event.
    void ActionExplodeHeadButton();
    void ActionGenkidama();
    void ActionPulse();
    void ActionAttraction();
    void ActionPause();
    void ActionAlly();
    // Directions in the enemy's own axes; it faces the controller, so up is away from the player.
    void UpArrow();
    void DownArrow();
    void RightArrow();
    void LeftArrow();
    void StopUpArrow();
    void StopDownArrow();
    void StopRightArrow();
    void StopLeftArrow();

    engine::Event<Enemy*> OnSetTarget;
    engine::Event<> OnLoseTarget;
    engine::Event<float> OnJump;
    engine::Event<> OnGrowUp;
    engine::Event<> OnTryInteract;
    engine::Event<> OnSlash;
    engine::Event<glm::vec3> OnMove;
    engine::Event<> OnStopMove;
    engine::Event<Character*> OnChangeCharacter;
    engine::Event<> OnClickExtra;

protected:
    void OnCreated() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void OnPan(engine::PanGesture& pan);
    void Aim(float dx, float dy);
    void CastControlRay();
    // Takes the beam and the look-at from the controller just built.
    void TakeFromController();
    void ApplyPointerSkin();
    void ApplyControllerSkin();
    // The skins panel whose selection the controller wears.
    CustomizeMenu* SkinsPanel() const;
    void SwapSpecial(const CharacterTemplate& special);
    // The controlled enemy when it allows `action`, else null.
    Enemy* AllowedTarget(PlayerActions action) const;
    void MoveTarget(glm::vec3 localMovement);
    void StopTarget();

    bool _usingButton = false;
    bool _canMove = false;
    float _range = 35.0f;
    std::unique_ptr<engine::PanGesture> _playerPan;
    engine::Ref<engine::LineRenderer> _aimLine;
    engine::Ref<Enemy> _target;
    engine::Ref<engine::LookAtConstraint> _lookAtConstraint;
};

} // namespace Holvane
