/*
 * Turns pans into aim, casts a ray along the controller's beam to choose the enemy under control,
 * and passes button orders on to that enemy. OnCreated subscribes to the game's events, so a
 * loaded map replaces the controller through CharacterInstance. Update takes or releases the
 * target while the game is playing, and LateUpdate redraws the beam. The methods share _target,
 * _aimLine and _lookAtConstraint. The last two belong to the current controller, so
 * TakeFromController has to run after each swap.
 */
#include "Src/Scripts/Player/Player.h"

#include "Src/Scripts/UI/Customization/CustomizeMenu.h"
#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/InteractionController.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Menus/AMenu.h"
#include "Src/Scripts/Player/Character.h"
#include "Src/Scripts/Utils/DataManager.h"

#include "Zelmark/Scripts/HVManager.h"
#include "Zelmark/Scripts/Sound/SoundManager.h"
#include "Zelmark/Scripts/VibrationManager.h"

#include "engine/animation/constraints/LookAtConstraint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/input/Gestures.h"
#include "engine/input/PanGesture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace Holvane {

namespace {

// OnStateChanged also names the four arrow methods as strings, so renaming one of them has to be
// done in both places.
const auto reg = engine::Reflect<Player>("Player")
                     .Base<HVBehaviour>()
                     .Field("laserActif", &Player::laserActif)
                     .Field("characters", &Player::characters)
                     .Field("Special1", &Player::Special1)
                     .Field("Special2", &Player::Special2)
                     .Field("Special3", &Player::Special3)
                     .Field("Special4", &Player::Special4)
                     .Field("character", &Player::character)
                     .Field("customizeMenu", &Player::customizeMenu)
                     .Property("UsingButton", &Player::UsingButton, &Player::SetUsingButton)
                     .Method("LoseTarget", &Player::LoseTarget)
                     .Method("ChangeCharacterSpecial1", &Player::ChangeCharacterSpecial1)
                     .Method("ChangeCharacterSpecial2", &Player::ChangeCharacterSpecial2)
                     .Method("ChangeCharacterSpecial3", &Player::ChangeCharacterSpecial3)
                     .Method("ChangeCharacterSpecial4", &Player::ChangeCharacterSpecial4)
                     .Method("ActionB1", &Player::ActionB1)
                     .Method("ActionB2", &Player::ActionB2)
                     .Method("ActionB3", &Player::ActionB3)
                     .Method("ActionB4", &Player::ActionB4)
                     .Method("ActionGiantButton", &Player::ActionGiantButton)
                     .Method("ActionExtra", &Player::ActionExtra)
                     .Method("ActionExplodeHeadButton", &Player::ActionExplodeHeadButton)
                     .Method("ActionGenkidama", &Player::ActionGenkidama)
                     .Method("ActionPulse", &Player::ActionPulse)
                     .Method("ActionAttraction", &Player::ActionAttraction)
                     .Method("ActionPause", &Player::ActionPause)
                     .Method("ActionAlly", &Player::ActionAlly)
                     .Method("UpArrow", &Player::UpArrow)
                     .Method("DownArrow", &Player::DownArrow)
                     .Method("RightArrow", &Player::RightArrow)
                     .Method("LeftArrow", &Player::LeftArrow)
                     .Method("StopUpArrow", &Player::StopUpArrow)
                     .Method("StopDownArrow", &Player::StopDownArrow)
                     .Method("StopRightArrow", &Player::StopRightArrow)
                     .Method("StopLeftArrow", &Player::StopLeftArrow);

// Applied after the pan is divided by the screen scale: at a scale of 2, a pan of 100 pixels turns
// the controller 5 degrees.
constexpr float PAN_DEGREES_PER_PIXEL = 0.1f;
constexpr float PITCH_LIMIT = 40.0f;
constexpr float BEAM_WIDTH = 0.05f;

// Degrees in [0, 360) as a signed angle in (-180, 180].
float Signed(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

} // namespace

// Both are defined here because the header only forward-declares PanGesture, and destroying the
// unique_ptr that holds it needs the complete type.
Player::Player() = default;
Player::~Player() = default;

void Player::OnCreated() {
    HVBehaviour::OnCreated();
    // A controller already assigned to the field is kept; the child search is only a fallback.
    if (!character) character = engine::Ref<Character>(GetComponentInChildren<Character>(true));
    if (character) TakeFromController();
    if (Game* g = game()) {
        // _canMove starts false and is updated here, so pans do not aim until a state change to
        // Playing has been announced. The handler ignores its argument and reads the state from
        // the game itself.
        g->onStateChange.Subscribe(
            this, [this](Game::States) { _canMove = game() && game()->state() == Game::States::Playing; });
        g->OnMapLoaded.Subscribe(this, &Player::CharacterInstance);
        g->onStateChange.Subscribe(this, &Player::OnStateChanged);
    }
}

void Player::Start() {
    _playerPan = std::make_unique<engine::PanGesture>();
    _playerPan->SetStartThreshold(0.0f);
    _playerPan->StateUpdated.Subscribe([this](engine::PanGesture& pan) { OnPan(pan); });
    // Gestures receives a raw pointer while _playerPan keeps ownership, so the gesture must not be
    // reset or replaced while it is registered.
    engine::Gestures::Add(_playerPan.get(), this);
}

// Whatever the new state is, calls scheduled for the arrow methods are cancelled, so that movement
// orders from one state do not carry on into the next.
void Player::OnStateChanged(Game::States) {
    for (const char* arrow : {"UpArrow", "DownArrow", "LeftArrow", "RightArrow"})
        CancelInvoke(arrow);
}

// Handles the three phases of a pan: the start hides the endless tutorial and frees the controller
// from its look-at, the middle aims, and the end locks the controller back onto a target that is
// still held. Only the first two depend on _canMove, so a pan that ends after play has stopped
// still restores the look-at.
void Player::OnPan(engine::PanGesture& pan) {
    const engine::GestureState state = pan.State();
    if (state == engine::GestureState::Began && _canMove) {
        if (Game* g = game(); g && g->menuGame) {
            g->menuGame->CancelInvoke("ShowTutorialInfinite");
            if (g->menuGame->tutorialInfinite) g->menuGame->tutorialInfinite->SetActive(false);
        }
        // The look-at constraint would compete with Aim for the controller's rotation, so it is
        // released first. While a button is in use the lock stays on.
        if (_target && !_usingButton) EndLookAtTarget();
    }
    if (state == engine::GestureState::Executing && _canMove) Aim(pan.Delta().x, pan.Delta().y);
    if (state == engine::GestureState::Ended && _target) SetLookAtTarget();
}

void Player::Aim(float dx, float dy) {
    Character* controller = character.Get();
    if (!controller) return;
    engine::Transform* t = controller->GetTransform();
    // Euler angles can come back as 0 to 360, so an upward tilt of 10 degrees may read as 350,
    // which Signed turns into -10. At a scale of 1, a dy of 400 then asks for -50, and the clamp
    // stops it at -40.
    const glm::vec3 e = t->LocalEulerAngles();
    const float s = ScreenScaleH();
    // Signed, so a pan larger than the limit cannot wrap from full up to full down.
    const float pitch = std::clamp(Signed(e.x) - (dy / s) * PAN_DEGREES_PER_PIXEL, -PITCH_LIMIT, PITCH_LIMIT);
    // Yaw has no limit, so the controller can turn all the way round.
    const float yaw = e.y + (dx / s) * PAN_DEGREES_PER_PIXEL;
    t->SetLocalEulerAngles({pitch, yaw, e.z});
}

// Limits an angle to a range that spans zero, with `from` negative and `to` positive. For -40 to
// 40, an input of -60 becomes 300 and is raised to 320, which is -40 again, while 60 is lowered to
// 40. A result on the negative side is returned in its 0 to 360 form, not as a negative number.
float Player::ClampAngle(float angle, float from, float to) {
    if (angle < 0.0f) angle += 360.0f;
    from += 360.0f;
    return angle > 180.0f ? std::max(angle, from) : std::min(angle, to);
}

void Player::Update() {
    Game* g = game();
    // Outside Playing no ray is cast, so this method neither takes nor releases a target there.
    if (!g || g->state() != Game::States::Playing) return;
    CastControlRay();
}

// Compares what the ray hits with the enemy already held. Hitting nothing, or something without
// the Enemy tag, releases the target; hitting the same enemy changes nothing; hitting another one
// plays the feedback and switches control.
void Player::CastControlRay() {
    engine::LineRenderer* beam = _aimLine.Get();
    if (!beam) return;
    const engine::Transform* t = beam->GetTransform();
    engine::RaycastHit hit;
    const bool touched = engine::Physics::Raycast(t->Position(), t->Forward(), hit, _range,
                                                  engine::Layers::GetMask({"Default"}));
    engine::GameObject* object = touched && hit.collider ? hit.collider->GetGameObject() : nullptr;
    if (!object || !object->CompareTag("Enemy")) {
        // The check keeps OnLoseTarget from being raised again on every frame in which the beam
        // meets no enemy.
        if (_target) LoseTarget();
        return;
    }
    // The owner, so a child collider of the controlled enemy keeps control.
    Enemy* enemy = object->GetComponentInParent<Enemy>();
    // A tagged object that belongs to no enemy has nothing to take or release.
    if (!enemy || enemy == _target.Get()) return;
    if (Zelmark::HVManager* kit = hvManager()) {
        if (auto* vibration = kit->vibrationManager()) vibration->LightImpact(0.03f, "");
        if (auto* sound = kit->soundManager())
            sound->PlayEffect("MindControl", 0.1f, engine::Random::Range(0.8f, 1.2f), "", 0.03f);
    }
    // The old target must go first, because SetTarget ignores the call while one is still held.
    if (_target) LoseTarget();
    SetTarget(enemy);
}

void Player::LateUpdate() {
    // The beam is drawn to its full range even when the ray has hit something nearer.
    if (const engine::LineRenderer* beam = _aimLine.Get()) {
        const engine::Transform* t = beam->GetTransform();
        SetLineRenderer(t->Position() + t->Forward() * _range);
    }
}

void Player::SetLineRenderer(const glm::vec3& endPos) {
    engine::LineRenderer* beam = _aimLine.Get();
    if (!beam) return;
    if (beam->PositionCount() < 2) beam->SetPositionCount(2);
    beam->SetPosition(0, beam->GetTransform()->Position());
    beam->SetPosition(1, endPos);
}

// Does nothing for a null enemy or while a target is held, so a caller that wants to switch must
// call LoseTarget first. _target is set before StartControlled and the event, so code run by
// either already sees the new enemy through Target().
void Player::SetTarget(Enemy* enemy) {
    if (_target || !enemy) return;
    _target = enemy;
    if (engine::LineRenderer* beam = _aimLine.Get()) beam->colorGradient = laserActif;
    enemy->StartControlled();
    OnSetTarget.Raise(enemy);
}

// Also completes without a target: the beam still gets its idle colours back and OnLoseTarget is
// still raised. With one, the look-at is released and EndControlled called while _target is still
// set; it is cleared before the event, so listeners find Target() null.
void Player::LoseTarget() {
    if (Enemy* enemy = _target.Get()) {
        EndLookAtTarget();
        enemy->EndControlled();
    }
    _target = nullptr;
    if (engine::LineRenderer* beam = _aimLine.Get()) beam->colorGradient = laserNull;
    OnLoseTarget.Raise();
}

// Lets a caller give up an enemy without knowing whether it is the controlled one; any other
// enemy, or null, is ignored.
void Player::TestLoseTarget(Enemy* enemy) {
    if (enemy && enemy == _target.Get()) LoseTarget();
}

// Locks the controller onto the held enemy, aiming at its lookPoint if it has one and at its own
// transform otherwise. Does nothing without a constraint or a target.
void Player::SetLookAtTarget() {
    engine::LookAtConstraint* lookAt = _lookAtConstraint.Get();
    Enemy* enemy = _target.Get();
    if (!lookAt || !enemy) return;
    lookAt->SetEnabled(true);
    // Slot 0 is the one used for the target, so it is created on first use and then reused.
    if (lookAt->SourceCount() == 0) lookAt->AddSource({});
    // This is a local copy, so the new transform reaches the constraint only through SetSource.
    engine::ConstraintSource source = lookAt->GetSource(0);
    source.sourceTransform = enemy->lookPoint ? enemy->lookPoint.Get() : enemy->GetTransform();
    lookAt->SetSource(0, source);
}

// Empties slot 0 instead of removing it, so the constraint no longer refers to the enemy and
// SetLookAtTarget can fill the slot again.
void Player::EndLookAtTarget() {
    engine::LookAtConstraint* lookAt = _lookAtConstraint.Get();
    if (!lookAt) return;
    if (lookAt->SourceCount() > 0) {
        engine::ConstraintSource source = lookAt->GetSource(0);
        source.sourceTransform = nullptr;
        lookAt->SetSource(0, source);
    }
    lookAt->SetEnabled(false);
}

// Returns the first template whose root carries a Character of the requested level. With no match
// it falls back to the first entry whatever its level, so the result is null only when the list is
// empty or that entry is itself null.
Player::CharacterTemplate Player::GetCurrentGamepad(int level) const {
    for (const CharacterTemplate& t : characters) {
        // Null entries and templates without a root object are passed over.
        const Character* c = t && t->RootCount() > 0 ? t->Root()->GetComponent<Character>() : nullptr;
        if (c && c->level == level) return t;
    }
    return characters.empty() ? nullptr : characters.front();
}

// With no controller both references become null, which turns the ray, the beam drawing and the
// look-at into no-ops.
void Player::TakeFromController() {
    Character* controller = character.Get();
    _aimLine = controller ? controller->GetComponentInChildren<engine::LineRenderer>(true) : nullptr;
    // The idle colours are those the beam was built with, so they have to be read before SetTarget
    // paints laserActif over them.
    if (_aimLine) laserNull = _aimLine->colorGradient;
    _lookAtConstraint = controller ? controller->GetComponent<engine::LookAtConstraint>() : nullptr;
}

// Replaces the controller when a map has loaded, choosing the template by the saved gamepad level,
// or level 1 without a data manager. The beam and look-at are taken before OnChangeCharacter is
// raised, so listeners can already use AimLine() and LookAt(); the skins go on after the event.
void Player::CharacterInstance(Map*) {
    if (Character* old = GetComponentInChildren<Character>()) engine::Object::Destroy(old->GetGameObject());
    const int level = dataManager() ? dataManager()->GetGamepadLevel() : 1;
    const CharacterTemplate t = GetCurrentGamepad(level);
    engine::GameObject* instance = t ? engine::Object::Instantiate(t, GetGameObject()) : nullptr;
    // Character must sit on the template's root object, which is also where GetCurrentGamepad
    // looks for it.
    character = instance ? instance->GetComponent<Character>() : nullptr;
    if (!character) {
        engine::Log::Error("[Player] no controller template for gamepad level " + std::to_string(level));
        return;
    }
    TakeFromController();
    OnChangeCharacter.Raise(character.Get());
    ApplyControllerSkin();
    ApplyPointerSkin();
    if (_aimLine) _aimLine->widthMultiplier = BEAM_WIDTH;
}

// The template is checked before anything is destroyed, so a missing one leaves the present
// controller in place. Unlike CharacterInstance, this applies just the pointer skin, so a special
// controller keeps its own body material.
void Player::SwapSpecial(const CharacterTemplate& special) {
    if (!special) {
        engine::Log::Warning("[Player] special controller template missing");
        return;
    }
    // The old controller is removed at once, before its replacement is built under the same
    // parent.
    if (Character* old = character.Get()) engine::Object::DestroyImmediate(old->GetGameObject());
    engine::GameObject* instance = engine::Object::Instantiate(special, GetGameObject());
    character = instance ? instance->GetComponent<Character>() : nullptr;
    if (Game* g = game(); g && g->map()) g->map()->ResetLookAt();
    TakeFromController();
    OnChangeCharacter.Raise(character.Get());
    ApplyPointerSkin();
}

// Differs from the four numbered versions in setting the beam width afterwards; those leave the
// width as the swap produced it.
void Player::ChangeCharacterSpecial(const CharacterTemplate& special) {
    SwapSpecial(special);
    if (_aimLine) _aimLine->widthMultiplier = BEAM_WIDTH;
}

void Player::ChangeCharacterSpecial1() { SwapSpecial(Special1); }
void Player::ChangeCharacterSpecial2() { SwapSpecial(Special2); }
void Player::ChangeCharacterSpecial3() { SwapSpecial(Special3); }
void Player::ChangeCharacterSpecial4() { SwapSpecial(Special4); }

// The home screen owns the panel.
CustomizeMenu* Player::SkinsPanel() const {
    const Game* g = game();
    return g && g->menuHome ? g->menuHome->customizeMenu.Get() : nullptr;
}

// A grid with nothing selected (no skins in the panel) leaves the controller as built.
void Player::ApplyControllerSkin() {
    const CustomizeMenu* panel = SkinsPanel();
    const CustomizeButton* skin = panel ? panel->SelectedSkinButton() : nullptr;
    if (Character* controller = character.Get(); controller && skin && skin->SkinMat())
        controller->SetControllerSkin(skin->SkinMat());
}

// Without a panel, a selected pointer or an object linked to it, the controller keeps the pointer
// it was built with.
void Player::ApplyPointerSkin() {
    const CustomizeMenu* panel = SkinsPanel();
    const CustomizeButton* pointer = panel ? panel->SelectedPointerButton() : nullptr;
    if (Character* controller = character.Get(); controller && pointer && pointer->LinkedObject())
        controller->SetPointerSkin(pointer->LinkedObject());
}

// ---- Orders from the controller's buttons ----

Enemy* Player::AllowedTarget(PlayerActions action) const {
    Enemy* enemy = _target.Get();
    return enemy && enemy->IsActionAllowed(action) ? enemy : nullptr;
}

void Player::ActionB1(int forceJump) {
    Enemy* enemy = AllowedTarget(PlayerActions::Jump);
    if (!enemy) return;
    enemy->Jump(forceJump);
    // The event carries a float, so listeners get the same force the enemy was given, converted
    // from int.
    OnJump.Raise(static_cast<float>(forceJump));
}

void Player::ActionB2() {
    Enemy* enemy = AllowedTarget(PlayerActions::Attack);
    if (!enemy) return;
    enemy->Slash();
    OnSlash.Raise();
}

void Player::ActionB3() {
    Enemy* enemy = AllowedTarget(PlayerActions::Scale);
    if (!enemy) return;
    enemy->GrowUp();
    OnGrowUp.Raise();
}

void Player::ActionB4() {
    Enemy* enemy = AllowedTarget(PlayerActions::Interact);
    if (!enemy) return;
    // An enemy without an interaction controller is simply not asked, yet the event below is still
    // raised: permission decides that, not the outcome of the attempt.
    if (InteractionController* selector = enemy->interactionController.Get()) selector->TryInteract();
    OnTryInteract.Raise();
}

// Being the same order as ActionB4, it raises OnTryInteract too.
void Player::ActionGiantButton() { ActionB4(); }

// Asks for neither a target nor permission, so listeners hear the click even when no enemy is
// controlled.
void Player::ActionExtra() { OnClickExtra.Raise(); }

void Player::ActionExplodeHeadButton() {
    if (Enemy* enemy = AllowedTarget(PlayerActions::Interact)) enemy->ExplodeHead();
}

void Player::ActionGenkidama() {
    if (Enemy* enemy = AllowedTarget(PlayerActions::Interact)) enemy->GenkidamaPower();
}

void Player::ActionPulse() {
    if (Enemy* enemy = AllowedTarget(PlayerActions::Interact)) enemy->PulsePower();
}

void Player::ActionAttraction() {
    if (Enemy* enemy = AllowedTarget(PlayerActions::Interact)) enemy->AttractePower();
}

void Player::ActionPause() {
    if (Enemy* enemy = AllowedTarget(PlayerActions::Interact)) enemy->PauseEnemy();
}

void Player::ActionAlly() {
    if (Enemy* enemy = AllowedTarget(PlayerActions::Interact)) enemy->Ally();
}

// Having a target is enough here: unlike the button orders, a move is sent without asking
// IsActionAllowed.
void Player::MoveTarget(glm::vec3 localMovement) {
    Enemy* enemy = _target.Get();
    if (!enemy) return;
    enemy->Move(localMovement);
    OnMove.Raise(localMovement);
}

// Takes no direction, so releasing one arrow sends a full stop even if another is still held.
void Player::StopTarget() {
    Enemy* enemy = _target.Get();
    if (!enemy) return;
    enemy->StopMovement();
    OnStopMove.Raise();
}

// The signs are mirrored because the enemy faces the player: its own forward, +z, points at the
// player, so up is -z, and the player's right lies on its -x side.
void Player::UpArrow() { MoveTarget({0.0f, 0.0f, -1.0f}); }
void Player::DownArrow() { MoveTarget({0.0f, 0.0f, 1.0f}); }
void Player::RightArrow() { MoveTarget({-1.0f, 0.0f, 0.0f}); }
void Player::LeftArrow() { MoveTarget({1.0f, 0.0f, 0.0f}); }

void Player::StopUpArrow() { StopTarget(); }
void Player::StopRightArrow() { StopTarget(); }
void Player::StopLeftArrow() { StopTarget(); }

// Only this release asks for the move permission, so a held interaction that refuses moves
// leaves the down arrow's motion alone.
void Player::StopDownArrow() {
    if (AllowedTarget(PlayerActions::Move)) StopTarget();
}

} // namespace Holvane
