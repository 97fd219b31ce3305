/*
 * Forwards delayed calls, repeating calls and routines to the Scheduler, passing this component as
 * their owner, so the component itself stores no schedule.
 */
#include "engine/core/Component.h"

#include "engine/core/Registry.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

const auto reg = Reflect<Component>("Component");

} // namespace

Component::~Component() = default;

// Null while the component has no game object, unlike Name and CompareTag, which dereference it
// and so need one.
Transform* Component::GetTransform() const { return _gameObject ? _gameObject->GetTransform() : nullptr; }

// Shares AddInvoke with InvokeRepeating; the negative rate takes the place of a repeat interval.
void Component::Invoke(const std::string& method, float delay) { Scheduler::AddInvoke(this, method, delay, -1.0f); }

void Component::InvokeRepeating(const std::string& method, float delay, float rate) {
    Scheduler::AddInvoke(this, method, delay, rate);
}

// A null name stands for calls of any name; the overload taking a method passes the address of its
// name instead.
void Component::CancelInvoke() { Scheduler::CancelInvokes(this, nullptr); }
void Component::CancelInvoke(const std::string& method) { Scheduler::CancelInvokes(this, &method); }
bool Component::IsInvoking() const { return Scheduler::IsInvoking(this, nullptr); }
bool Component::IsInvoking(const std::string& method) const { return Scheduler::IsInvoking(this, &method); }

RoutineHandle Component::StartRoutine(Routine routine) { return Scheduler::StartRoutine(this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { Scheduler::StopRoutine(handle); }
void Component::StopAllRoutines() { Scheduler::StopRoutines(this); }

} // namespace engine
