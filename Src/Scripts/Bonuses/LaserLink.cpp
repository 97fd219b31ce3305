/*
 * Makes the enemies around the player's target copy what that target is told to do. Activate only
 * subscribes to the player's events; a new target then makes AddLinks collect the enemies in range
 * into _targets, which receive the commands, and _links, which draw the lines. The command
 * handlers go through ForEachLinked, and Update drops dead targets and moves the lines while links
 * are up. RemoveLinks empties both lists, on a lost target or before a new one.
 */
#include "Src/Scripts/Bonuses/LaserLink.h"

#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/InteractionController.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/PropFx.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"

#include <algorithm>

namespace Holvane {

namespace {

const auto reg = engine::Reflect<LaserLink>("LaserLink")
                     .Base<Bonus>()
                     .Field("_lineTemplate", &LaserLink::_lineTemplate)
                     .Field("_lineColor", &LaserLink::_lineColor)
                     .Field("_detectionRadius", &LaserLink::_detectionRadius)
                     .Method("RemoveLinks", &LaserLink::RemoveLinks);

// Added to both ends, so the line keeps its slope and is only raised.
const glm::vec3 LIFT(0.0f, LaserLink::LINE_LIFT, 0.0f);

} // namespace

// A line whose start or end is gone is hidden, not destroyed; its object goes when RemoveLinks
// runs.
void LaserLink::Link::UpdateLine() {
    engine::LineRenderer* renderer = line.Get();
    if (!renderer) return;
    if (!start || !end) {
        renderer->SetEnabled(false);
        return;
    }
    renderer->SetPositionCount(2);
    renderer->SetPosition(0, start->Position() + LIFT);
    renderer->SetPosition(1, end->Position() + LIFT);
}

void LaserLink::Activate() { Subscribe(true); }

void LaserLink::Deactivate() {
    _isActive = false;
    Subscribe(false);
}

void LaserLink::Subscribe(bool on) {
    Player* p = player();
    if (!p) return;
    // All eight are cleared even when switching on, so activating twice still delivers each event
    // once.
    p->OnSetTarget.UnsubscribeAll(this);
    p->OnLoseTarget.UnsubscribeAll(this);
    p->OnGrowUp.UnsubscribeAll(this);
    p->OnTryInteract.UnsubscribeAll(this);
    p->OnJump.UnsubscribeAll(this);
    p->OnSlash.UnsubscribeAll(this);
    p->OnMove.UnsubscribeAll(this);
    p->OnStopMove.UnsubscribeAll(this);
    if (!on) return;
    p->OnSetTarget.Subscribe(this, &LaserLink::AddLinks);
    p->OnLoseTarget.Subscribe(this, &LaserLink::RemoveLinks);
    p->OnGrowUp.Subscribe(this, &LaserLink::GrowUp);
    p->OnTryInteract.Subscribe(this, &LaserLink::TryInteract);
    p->OnJump.Subscribe(this, &LaserLink::Jump);
    p->OnSlash.Subscribe(this, &LaserLink::Slash);
    p->OnMove.Subscribe(this, &LaserLink::Move);
    p->OnStopMove.Subscribe(this, &LaserLink::StopMove);
}

void LaserLink::AddLinks(Enemy* target) {
    // The old enemies are released before the new ones are taken, so one that is in both groups
    // ends up controlled.
    RemoveLinks();
    if (!target) return;
    engine::Transform* from = target->GetTransform();
    engine::GameObject* map = PropFx::MapObject(*this);
    // The target lies in its own sphere, so it is linked to itself too.
    for (engine::Collider* collider : engine::Physics::OverlapSphere(from->Position(), _detectionRadius)) {
        Enemy* enemy = collider ? collider->GetGameObject()->GetComponent<Enemy>() : nullptr;
        if (!enemy) continue;
        enemy->StartControlled();
        _targets.emplace_back(enemy);
        // The link is kept even if no line can be spawned; the enemy still takes commands through
        // _targets.
        Link link{from, enemy->GetTransform(), {}};
        if (engine::GameObject* line =
                PropFx::SpawnEffect(_lineTemplate, enemy->GetTransform()->Position(), map)) {
            link.line = line->GetComponentInChildren<engine::LineRenderer>();
            if (link.line) link.line->colorGradient = _lineColor;
        }
        link.UpdateLine();
        _links.push_back(link);
    }
    _isActive = true;
}

void LaserLink::RemoveLinks() {
    for (const engine::Ref<Enemy>& enemy : _targets)
        if (enemy) enemy->EndControlled();
    for (const Link& link : _links)
        if (link.line) engine::Object::Destroy(link.line->GetGameObject());
    _links.clear();
    _targets.clear();
    _isActive = false;
}

void LaserLink::Update() {
    if (!_isActive) return;
    UpdateTargets();
    UpdateLinks();
}

void LaserLink::UpdateTargets() {
    // Only _targets shrinks here, so after a death the two lists no longer match by index.
    std::erase_if(_targets, [](const engine::Ref<Enemy>& e) { return !e; });
}

void LaserLink::UpdateLinks() {
    for (Link& link : _links)
        link.UpdateLine();
}

template <class F> void LaserLink::ForEachLinked(F command) {
    // With no held enemy this is null, and every living linked enemy gets the command.
    const Enemy* held = player() ? player()->Target() : nullptr;
    // A copy: a command may end an enemy, and with it change the list.
    const std::vector<engine::Ref<Enemy>> targets = _targets;
    for (const engine::Ref<Enemy>& linked : targets) {
        // Looked up for each entry in turn, since an earlier command in the same pass may have
        // ended this enemy.
        Enemy* enemy = linked.Get();
        // The held enemy had the command from the player already; a second interaction
        // would undo the first at once.
        if (enemy && enemy != held) command(*enemy);
    }
}

void LaserLink::Move(glm::vec3 direction) {
    ForEachLinked([direction](Enemy& e) { e.Move(direction); });
}

void LaserLink::StopMove() {
    ForEachLinked([](Enemy& e) { e.StopMovement(); });
}

void LaserLink::Jump(float force) {
    // The cast drops the fraction, so a force of 7.9 jumps with 7.
    ForEachLinked([force](Enemy& e) { e.Jump(static_cast<int>(force)); });
}

void LaserLink::Slash() {
    ForEachLinked([](Enemy& e) { e.Slash(); });
}

void LaserLink::GrowUp() {
    ForEachLinked([](Enemy& e) { e.GrowUp(); });
}

void LaserLink::TryInteract() {
    ForEachLinked([](Enemy& e) {
        if (e.interactionController) e.interactionController->TryInteract();
    });
}

} // namespace Holvane
