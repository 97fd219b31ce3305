/*
 * Keeps the ball's body kinematic from creation, so physics does not move it before play, and
 * releases it when the state becomes Playing. Nothing here holds it again afterwards.
 */
#include "Src/Scripts/ObstacleSpikeBall.h"

#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody.h"

namespace Holvane {

namespace {
const auto reg = engine::Reflect<ObstacleSpikeBall>("ObstacleSpikeBall").Base<HVBehaviour>();
}

void ObstacleSpikeBall::OnCreated() {
    HVBehaviour::OnCreated();
    _rb = GetComponent<engine::Rigidbody>();
    if (_rb) _rb->SetKinematic(true);
    if (Game* g = game()) g->onStateChange.Subscribe(this, &ObstacleSpikeBall::OnStateChange);
}

void ObstacleSpikeBall::OnStateChange(Game::States state) {
    if (state == Game::States::Playing && _rb) _rb->SetKinematic(false);
}

} // namespace Holvane
