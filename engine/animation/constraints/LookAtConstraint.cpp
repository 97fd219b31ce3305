/*
 * Turns objects to face the weighted mean position of their sources. A constraint adds itself to
 * one shared list when it wakes, and the first to wake also installs the frame hooks. The
 * constraints phase then walks that list and applies the enabled, active ones; the reset phase
 * empties it.
 */
#include "engine/animation/constraints/LookAtConstraint.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <string>

namespace engine {

namespace {

const auto regSource = Reflect<ConstraintSource>("ConstraintSource")
                           .Field("sourceTransform", &ConstraintSource::sourceTransform)
                           .Field("weight", &ConstraintSource::weight);
const auto reg =
    Reflect<LookAtConstraint>("LookAtConstraint")
        .Base<Behaviour>()
        .Property("sources", &LookAtConstraint::Sources, &LookAtConstraint::SetSources)
        .Property("active", &LookAtConstraint::IsConstraintActive, &LookAtConstraint::SetConstraintActive)
        .Property("weight", &LookAtConstraint::Weight, &LookAtConstraint::SetWeight)
        .Property("worldUp", &LookAtConstraint::WorldUp, &LookAtConstraint::SetWorldUp)
        .Property("upright", &LookAtConstraint::Upright, &LookAtConstraint::SetUpright);

struct State {
    std::vector<Ref<LookAtConstraint>> constraints;
    bool hooked = false;
};

State& S() {
    static State s;
    return s;
}

void ApplyAll() {
    auto& list = S().constraints;
    // A constraint created by another's source move waits for the next frame.
    const size_t n = list.size();
    // Indexes rather than iterators, because a constraint waking during an Apply appends to this
    // vector and may reallocate it.
    for (size_t i = 0; i < n; ++i) {
        LookAtConstraint* c = list[i].Get();
        if (c && c->IsActiveAndEnabled() && c->IsConstraintActive()) c->Apply();
    }
    std::erase_if(list, [](const Ref<LookAtConstraint>& r) { return !r; });
}

void InstallHooks() {
    if (S().hooked) return;
    // Stays set when the reset hook clears the list, so constraints that wake later do not add the
    // hooks twice.
    S().hooked = true;
    Runtime::AddHook(FramePhase::Constraints, &ApplyAll);
    Runtime::AddHook(FramePhase::Reset, [] { S().constraints.clear(); });
}

} // namespace

ConstraintSource LookAtConstraint::GetSource(size_t index) const {
    if (index >= _sources.size()) {
        Log::Error("[LookAtConstraint] no source " + std::to_string(index) + " on " + Name());
        return {};
    }
    return _sources[index];
}

void LookAtConstraint::SetSource(size_t index, const ConstraintSource& source) {
    if (index >= _sources.size()) {
        Log::Error("[LookAtConstraint] no source " + std::to_string(index) + " on " + Name());
        return;
    }
    _sources[index] = source;
}

size_t LookAtConstraint::AddSource(const ConstraintSource& source) {
    _sources.push_back(source);
    return _sources.size() - 1;
}

void LookAtConstraint::RemoveSource(size_t index) {
    if (index < _sources.size()) _sources.erase(_sources.begin() + static_cast<std::ptrdiff_t>(index));
}

void LookAtConstraint::SetWeight(float weight) { _weight = std::clamp(weight, 0.0f, 1.0f); }

void LookAtConstraint::Apply() {
    glm::vec3 aim{0.0f};
    float total = 0.0f;
    for (const auto& s : _sources) {
        Transform* t = s.sourceTransform.Get();
        if (!t || s.weight <= 0.0f) continue;
        aim += t->Position() * s.weight;
        total += s.weight;
    }
    if (total <= 0.0f || _weight <= 0.0f) return;
    Transform* self = GetTransform();
    // Sources at x = 0 with weight 1 and x = 4 with weight 3 sum to 12 over a total of 4, so the
    // aim is x = 3.
    glm::vec3 direction = aim / total - self->Position();
    // Drops the part of the direction along up: with up (0, 1, 0), (3, 4, 0) becomes (3, 0, 0).
    if (_upright) direction -= glm::normalize(_worldUp) * glm::dot(direction, glm::normalize(_worldUp));
    // The aim is on the object itself or, when upright, straight above or below it, which leaves
    // no direction to turn to.
    if (glm::length(direction) < 1e-6f) return;
    glm::quat look = Math::LookRotation(direction, _worldUp);
    // A partial weight starts from the current rotation, so it adds up over frames: at 0.5, with
    // nothing else turning the object, 90 degrees off becomes 45, then 22.5.
    self->SetRotation(_weight >= 1.0f ? look : glm::slerp(self->Rotation(), look, _weight));
}

void LookAtConstraint::Awake() {
    InstallHooks();
    S().constraints.emplace_back(this);
}

} // namespace engine
