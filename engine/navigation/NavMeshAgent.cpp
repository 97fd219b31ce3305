/*
 * Holds an agent's settings and passes its orders to the navigation world, which does the moving.
 * Enabling puts the agent on the world's list; disabling or destruction takes it off. Orders and
 * queries go through WorldFor, so on a disabled agent they do nothing or return false or zero,
 * while plain settings are stored at any time and read by the world when it next updates.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/Registry.h"
#include "engine/navigation/NavWorld.h"

namespace engine {

namespace {
const auto reg =
    Reflect<NavMeshAgent>("NavMeshAgent")
        .Base<Behaviour>()
        .Property("speed", &NavMeshAgent::Speed, &NavMeshAgent::SetSpeed)
        .Property("angularSpeed", &NavMeshAgent::AngularSpeed, &NavMeshAgent::SetAngularSpeed)
        .Property("acceleration", &NavMeshAgent::Acceleration, &NavMeshAgent::SetAcceleration)
        .Property("stoppingDistance", &NavMeshAgent::StoppingDistance, &NavMeshAgent::SetStoppingDistance)
        .Property("radius", &NavMeshAgent::Radius, &NavMeshAgent::SetRadius)
        .Property("height", &NavMeshAgent::Height, &NavMeshAgent::SetHeight)
        .Property("baseOffset", &NavMeshAgent::BaseOffset, &NavMeshAgent::SetBaseOffset)
        .Property("updateRotation", &NavMeshAgent::UpdateRotation, &NavMeshAgent::SetUpdateRotation)
        .Property("autoBraking", &NavMeshAgent::AutoBraking, &NavMeshAgent::SetAutoBraking)
        .Method("ResetPath", &NavMeshAgent::ResetPath);

// Orders only reach an agent that is enabled on an active object.
NavWorld* WorldFor(const NavMeshAgent& a) { return a.IsActiveAndEnabled() ? NavWorld::Current() : nullptr; }
} // namespace

// A runtime reset destroys objects without their disable steps.
NavMeshAgent::~NavMeshAgent() {
    // After a normal disable the agent is already off the list and this changes nothing.
    if (NavWorld* w = NavWorld::Current()) w->RemoveAgent(*this);
}

void NavMeshAgent::SetRadius(float radius) {
    _radius = radius < 0.01f ? 0.01f : radius;
    // The crowd keeps its own copy of the size, so a placed agent must be refreshed; a disabled
    // one picks up the value when enabled.
    if (NavWorld* w = WorldFor(*this)) w->RefreshAgent(*this);
}

void NavMeshAgent::SetHeight(float height) {
    _height = height < 0.01f ? 0.01f : height;
    if (NavWorld* w = WorldFor(*this)) w->RefreshAgent(*this);
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    NavWorld* w = WorldFor(*this);
    return w && w->SetDestination(*this, target);
}

bool NavMeshAgent::PathPending() const {
    NavWorld* w = WorldFor(*this);
    return w && w->PathPending(*this);
}

void NavMeshAgent::ResetPath() {
    if (NavWorld* w = WorldFor(*this)) w->ResetPath(*this);
}

void NavMeshAgent::SetStopped(bool stopped) {
    // Only the speed limit drops to zero; the path stays, and the agent walks on when released.
    if (WorldFor(*this)) _isStopped = stopped;
}

glm::vec3 NavMeshAgent::Velocity() const {
    NavWorld* w = WorldFor(*this);
    return w ? w->Velocity(*this) : glm::vec3(0.0f);
}

float NavMeshAgent::RemainingDistance() const {
    NavWorld* w = WorldFor(*this);
    return w ? w->RemainingDistance(*this) : 0.0f;
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    NavWorld* w = WorldFor(*this);
    return w && w->Warp(*this, position);
}

// Ensure makes the world if needed, so agents enabled before a bake are listed and placed once a
// mesh loads.
void NavMeshAgent::OnEnable() { NavWorld::Ensure().AddAgent(*this); }

void NavMeshAgent::OnDisable() {
    if (NavWorld* w = NavWorld::Current()) w->RemoveAgent(*this);
}

} // namespace engine
