#include "Src/Scripts/Enemy/Enemy.h"

#include "Src/Scripts/Game.h"
#include "Src/Scripts/Map/Step.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<Enemy>("Enemy").Base<HVBehaviour>();

} // namespace

void Enemy::Activation() { _activated = true; }

void Enemy::OnDestroyNotQuitting() {
    Step* step = hisStep.Get();
    if (!step) return;
    step->RemoveEnemy(this);
    if (game() && game()->state() == Game::States::Playing) step->CheckEndStep();
}

} // namespace Holvane
