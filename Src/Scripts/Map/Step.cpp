#include "Src/Scripts/Map/Step.h"

#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Player/Character.h"
#include "Src/Scripts/Player/Player.h"

#include "engine/animation/tween/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace Holvane {

namespace {

const auto reg = engine::Reflect<Step>("Step")
                     .Base<HVBehaviour>()
                     .Field("enemies", &Step::enemies)
                     .Field("jumpPower", &Step::jumpPower)
                     .Field("jumpDuration", &Step::jumpDuration)
                     .Field("jumpNb", &Step::jumpNb)
                     .Method("Activation", &Step::Activation)
                     .Method("CheckEndStep", &Step::CheckEndStep)
                     .Method("EndStep", &Step::EndStep);

const glm::vec3 LANDING_OFFSET{0.0f, 1.5f, 0.0f};

} // namespace

void Step::OnCreated() {
    HVBehaviour::OnCreated();
    for (Enemy* enemy : GetComponentsInChildren<Enemy>()) {
        enemies.emplace_back(enemy);
        enemy->hisStep = engine::Ref<Step>(this);
    }
}

void Step::Activation() {
    Player* p = player();
    Map* map = game() ? game()->map() : nullptr;
    Step* target = map ? map->currentStep() : nullptr;
    if (!p || !p->character || !target) {
        engine::Log::Error("[Step] " + Name() + " cannot start the jump: no controller or no current step");
        return;
    }
    p->SetEnabled(false);
    engine::Ref<Step> self(this);
    engine::Transform* controller = p->character->GetTransform();
    engine::Tweens::Jump(controller, target->GetTransform()->Position() + LANDING_OFFSET, jumpPower, jumpNb,
                         jumpDuration, false)
        .OnComplete([self] {
            if (self) self->Landed();
        });
    // On the later steps the controller lands facing the way the step faces, level, so the step's
    // enemies stand in its camera's view whatever the player aimed at on the step before. The
    // first step needs no turn: the map placed the controller facing it.
    if (map->actualStep() > 0)
        engine::Tweens::Rotate(controller, {0.0f, target->GetTransform()->EulerAngles().y, 0.0f},
                               jumpDuration);
}

void Step::Landed() {
    CheckEndStep();
    DropDestroyedEnemies();
    auto awake = enemies;
    for (auto& enemy : awake) {
        if (!enemy) continue;
        enemy->Activation();
        if (player()) player()->SetEnabled(true);
    }
}

void Step::CheckEndStep() {
    DropDestroyedEnemies();
    Map* map = game() ? game()->map() : nullptr;
    if (enemies.empty() && map && map->currentStep() == this) EndStep();
}

void Step::EndStep() {
    Map* map = game() ? game()->map() : nullptr;
    if (!map) return;
    map->SetActualStep(map->actualStep() + 1);
    // A step ended twice (a landing and a death in the same frame) must not run two jumps.
    map->CancelInvoke("NextStep");
    map->Invoke("NextStep", 1.0f);
}

void Step::ResetEnemyLookAt() {
    DropDestroyedEnemies();
    for (auto& enemy : enemies)
        enemy->ResetLookAt();
}

void Step::RemoveEnemy(const Enemy* enemy) {
    std::erase_if(enemies, [enemy](const engine::Ref<Enemy>& e) { return e.Get() == enemy; });
}

void Step::DropDestroyedEnemies() {
    std::erase_if(enemies,
                  [](const engine::Ref<Enemy>& e) { return !e || e->GetGameObject()->IsDestroyPending(); });
}

} // namespace Holvane
