/*
 * Keeps the animators that have awoken in one list and steps the active, enabled ones in each
 * animator phase. A step moves every layer's clocks forward in fractions of a clip length, gathers
 * the clip events passed on the way, and then looks for a transition to take. After that the
 * layers are blended over the rest pose, the result goes to the transforms, and the gathered
 * events are called last, since a receiver may replace the controller. Parameters, layer runs and
 * pose buffers are arrays indexed as in the controller, so a new controller has to go through
 * SetController, which resizes them.
 */
#include "engine/animation/animator/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace engine {

namespace {

// The properties go through the setters, so a reflected write to the controller also resets the
// playback, and a negative speed becomes 0.
const auto reg = Reflect<Animator>("Animator")
                     .Base<Behaviour>()
                     .Property("controller", &Animator::Controller, &Animator::SetController)
                     .Property("speed", &Animator::Speed, &Animator::SetSpeed);

// Events of one clip that a single long step may pass more than once.
constexpr int kMaxRepeats = 8;

// The references do not keep an animator alive; one that has died reads as null and is dropped at
// the end of StepAll.
struct State {
    std::vector<Ref<Animator>> animators;
    bool hooked = false;
};

State& S() {
    static State s;
    return s;
}

// Goes by index up to the size at the start: an event receiver may wake a new animator, which
// appends to this list and could move its storage. The newcomer gets its first step in the next
// frame. Dead entries are erased only after the loop, so indices hold while it runs.
void StepAll() {
    auto& list = S().animators;
    const float dt = Time::DeltaTime();
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Animator* a = list[i].Get();
        if (a && a->IsActiveAndEnabled()) a->Step(dt);
    }
    std::erase_if(list, [](const Ref<Animator>& r) { return !r; });
}

// The flag is never cleared, so the hooks are added once however many animators awake. The reset
// hook empties the list but leaves both hooks in place.
void InstallHooks() {
    if (S().hooked) return;
    S().hooked = true;
    Runtime::AddHook(FramePhase::Animators, &StepAll);
    Runtime::AddHook(FramePhase::Reset, [] { S().animators.clear(); });
}

// The vector holds x, y, z, w while the glm constructor takes w first, so these two must be used
// as a pair.
glm::vec4 FromQuat(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat ToQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

// Moves from a to b by w. Rotations are blended component by component and normalised again. As q
// and -q are the same turn, b is negated when the dot product is negative, which takes the shorter
// way round. A sum of almost no length cannot be normalised, so a is returned.
glm::vec4 MixValue(CurveChannel kind, const glm::vec4& a, glm::vec4 b, float w) {
    if (kind != CurveChannel::Rotation) return a + (b - a) * w;
    if (glm::dot(a, b) < 0.0f) b = -b;
    glm::vec4 r = a + (b - a) * w;
    float len = glm::length(r);
    return len > 1e-6f ? r / len : a;
}

// Using floor keeps the result from 0 up to 1 for negative times too: -0.25 gives 0.75.
double Frac(double t) { return t - std::floor(t); }

} // namespace

void Animator::Awake() {
    InstallHooks();
    S().animators.emplace_back(this);
}

// Parts and rest pose are found again at the next Step, not here. The warnings already given are
// forgotten, so a name missing from the new controller is reported afresh.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    _bound = false;
    _warned.clear();
    Reset();
}

bool Animator::SetControllerPath(const std::string& path) {
    SetController(Resources::Load<AnimatorController>(path));
    if (!_controller) Log::Error("[Animator] " + Name() + ": no controller at " + path);
    return _controller != nullptr;
}

// Puts parameters at their defaults and every layer in its default state at time 0. Values and
// velocities run parallel to the controller's parameters, runs to its layers, and the pose buffers
// to its channels; other methods index them unchecked. Without a controller the first three are
// left empty.
void Animator::Reset() {
    _values.clear();
    _velocities.clear();
    _runs.clear();
    if (!_controller) return;
    for (const auto& p : _controller->Parameters())
        _values.push_back(p.defaultValue);
    _velocities.assign(_values.size(), 0.0f);
    for (const auto& layer : _controller->Layers()) {
        LayerRun run;
        run.current.state = layer.defaultState;
        _runs.push_back(run);
    }
    size_t n = _controller->Channels().size();
    for (auto* v : {&_pose, &_a, &_b, &_c})
        v->assign(n, glm::vec4(0.0f));
    for (auto* h : {&_hasA, &_hasB, &_hasC})
        h->assign(n, 0);
}

// The set is shared by several kinds of message, so keys for parts and events carry a prefix that
// sets them apart from plain parameter names.
void Animator::Warn(std::string_view key, const std::string& message) const {
    if (_warned.contains(key)) return;
    _warned.emplace(key);
    Log::Warning("[Animator] " + Name() + ": " + message);
}

// Turns a name into an index into _values, or -1 after a warning. The setters and getters rely on
// it for both the bounds and the type check. With orTrigger a trigger also passes, which is how
// GetBool reads one.
int Animator::Parameter(std::string_view name, ParameterType type, bool orTrigger) const {
    if (!_controller) {
        Warn("", "no controller");
        return -1;
    }
    int i = _controller->FindParameter(name);
    if (i < 0) {
        Warn(name, "no parameter " + std::string(name));
        return -1;
    }
    ParameterType actual = _controller->Parameters()[static_cast<size_t>(i)].type;
    if (actual != type && !(orTrigger && actual == ParameterType::Trigger)) {
        Warn(name, "parameter " + std::string(name) + " is of another type");
        return -1;
    }
    return i;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Parameter(name, ParameterType::Bool, false); i >= 0)
        _values[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}

// All parameter types share one float array, so whole numbers are held exactly up to 16777216
// either way.
void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Parameter(name, ParameterType::Int, false); i >= 0)
        _values[static_cast<size_t>(i)] = static_cast<float>(value);
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Parameter(name, ParameterType::Float, false); i >= 0) {
        _values[static_cast<size_t>(i)] = value;
        // A direct write ends any damped motion, so a later damped call starts from rest.
        _velocities[static_cast<size_t>(i)] = 0.0f;
    }
}

// The velocity is kept between calls, so this is meant to be called again each frame with that
// frame's delta. A dampTime of 0 or less sets the value at once.
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    int i = Parameter(name, ParameterType::Float, false);
    if (i < 0) return;
    auto k = static_cast<size_t>(i);
    if (dampTime <= 0.0f) {
        _values[k] = value;
        _velocities[k] = 0.0f;
        return;
    }
    _values[k] = Math::SmoothDamp(_values[k], value, _velocities[k], dampTime, deltaTime);
}

void Animator::SetTrigger(std::string_view name) {
    int i = Parameter(name, ParameterType::Trigger, false);
    // The name is looked up first, so a wrong one is reported even while the animator is stopped.
    if (i < 0 || IsStopped()) return;
    _values[static_cast<size_t>(i)] = 1.0f;
}

void Animator::ResetTrigger(std::string_view name) {
    if (int i = Parameter(name, ParameterType::Trigger, false); i >= 0)
        _values[static_cast<size_t>(i)] = 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name, ParameterType::Bool, true);
    return i >= 0 && _values[static_cast<size_t>(i)] != 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
    int i = Parameter(name, ParameterType::Int, false);
    return i >= 0 ? static_cast<int>(_values[static_cast<size_t>(i)]) : 0;
}

float Animator::GetFloat(std::string_view name) const {
    int i = Parameter(name, ParameterType::Float, false);
    return i >= 0 ? _values[static_cast<size_t>(i)] : 0.0f;
}

// FindState also checks the layer number, and _runs has one entry per layer, so the index below is
// in range. Assigning a new LayerRun drops a blend in progress. A negative start time becomes 0;
// 0.5 starts halfway through.
void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    int s = _controller ? _controller->FindState(layer, state) : -1;
    if (s < 0) {
        Log::Warning("[Animator] " + Name() + ": no state " + std::string(state) + " in layer " +
                     std::to_string(layer));
        return;
    }
    LayerRun& run = _runs[static_cast<size_t>(layer)];
    run = LayerRun{};
    run.current.state = s;
    run.current.time = run.current.previous = std::max(0.0f, normalizedTime);
}

// During a blend this is still the state being left; the incoming one becomes current when the
// blend is complete. Without a controller or such a layer the name is empty.
std::string Animator::CurrentState(int layer) const {
    if (!_controller || layer < 0 || layer >= static_cast<int>(_runs.size())) return {};
    const LayerRun& run = _runs[static_cast<size_t>(layer)];
    return _controller->Layers()[static_cast<size_t>(layer)]
        .states[static_cast<size_t>(run.current.state)]
        .name;
}

// The time is not wrapped: 2.25 in a looping state is a quarter of the way into the third pass.
float Animator::NormalizedTime(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(_runs.size())) return 0.0f;
    return static_cast<float>(_runs[static_cast<size_t>(layer)].current.time);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < static_cast<int>(_runs.size()) && _runs[static_cast<size_t>(layer)].blending;
}

// Fills one part and one rest value per channel. The rest pose is whatever the transforms hold at
// this moment. A part that is not found stays null, is passed over by Pose, and is not searched
// for again until the next bind.
void Animator::Bind() {
    _bound = true;
    const auto& channels = _controller->Channels();
    _parts.assign(channels.size(), nullptr);
    _rest.assign(channels.size(), glm::vec4(0.0f));
    for (size_t i = 0; i < channels.size(); ++i) {
        const auto& ch = channels[i];
        Transform* t = ch.path.empty() ? GetTransform() : GetTransform()->Find(ch.path);
        if (!t) {
            Warn("part:" + ch.path, "no part " + ch.path);
            continue;
        }
        _parts[i] = t;
        switch (ch.kind) {
        case CurveChannel::Position:
            _rest[i] = glm::vec4(t->LocalPosition(), 0.0f);
            break;
        case CurveChannel::Rotation:
            _rest[i] = FromQuat(t->LocalRotation());
            break;
        case CurveChannel::Scale:
            _rest[i] = glm::vec4(t->LocalScale(), 0.0f);
            break;
        }
    }
}

// Gives the state's length in seconds and picks the motions to blend: `lower`, and the one after
// it by the share `blend`. With thresholds 0, 2 and 6 and a value of 3, lower is 1 and blend is
// 0.25; lengths of 1.0 and 0.6 then give 0.9. Outside the thresholds the nearest end plays alone.
// A blend above 0 means lower + 1 exists, which callers rely on. Without motions the length is 1,
// so time counts seconds.
float Animator::StateLength(const AnimatorState& state, int& lower, float& blend) const {
    lower = 0;
    blend = 0.0f;
    const auto& m = state.motions;
    if (m.empty()) return 1.0f;
    if (m.size() > 1 && state.blendParameter >= 0) {
        float v = _values[static_cast<size_t>(state.blendParameter)];
        if (v >= m.back().threshold) {
            lower = static_cast<int>(m.size()) - 1;
        } else if (v > m.front().threshold) {
            // Thresholds are sorted, and of several equal ones this stops at the last. With 0, 2,
            // 2, 5 and a value of 2 it picks index 2, so the next threshold is larger.
            while (lower + 1 < static_cast<int>(m.size()) && m[static_cast<size_t>(lower) + 1].threshold <= v)
                ++lower;
            float t0 = m[static_cast<size_t>(lower)].threshold,
                  t1 = m[static_cast<size_t>(lower) + 1].threshold;
            blend = t1 > t0 ? (v - t0) / (t1 - t0) : 0.0f;
        }
    }
    float len = m[static_cast<size_t>(lower)].clip->Length();
    if (blend > 0.0f) len += (m[static_cast<size_t>(lower) + 1].clip->Length() - len) * blend;
    return len;
}

void Animator::Advance(const AnimatorLayer& layer, Playback& p, float dt) {
    const AnimatorState& state = layer.states[static_cast<size_t>(p.state)];
    int lower;
    float blend;
    float len = StateLength(state, lower, blend);
    p.previous = p.time;
    // Time is a fraction of the present length, so a change of blend alters the pace but not the
    // place in the cycle. With dt 0.1, speed 2 and length 0.8 it grows by 0.25.
    p.time += static_cast<double>(dt) * state.speed / len;
}

// Queues the events lying after the previous time and up to the present one. Leaving out the lower
// end keeps an event on the border of two steps from firing twice. Repeats of one event are queued
// together, before the next event. The pointers lead into the clip, which the controller holds.
void Animator::CollectEvents(const AnimatorLayer& layer, const Playback& p) {
    const AnimatorState& state = layer.states[static_cast<size_t>(p.state)];
    if (state.motions.empty()) return;
    int lower;
    float blend;
    StateLength(state, lower, blend);
    // A blend fires the events of the clip that weighs most, so footsteps are not doubled.
    const AnimationClip& clip = *state.motions[static_cast<size_t>(lower + (blend > 0.5f ? 1 : 0))].clip;
    // A start just below 0 lets an event at time 0 count on the first step of a state, even if
    // that step has no length.
    const double lo = p.fresh ? -1e-9 : p.previous;
    const double hi = p.time;
    // Time that stands still or runs backwards fires nothing.
    if (hi <= lo) return;
    for (const ClipEvent& e : clip.Events()) {
        double at = e.time / clip.Length();
        int count = 0;
        if (!state.loop) {
            count = lo < at && at <= hi ? 1 : 0;
        } else {
            // Counts the passes k for which k + at lies in the range. From 0.9 to 2.3 with an
            // event at 0.25, first is 1 and last is 2: two calls, for 1.25 and 2.25. The lower
            // limit of 0 stops an event at the clip's very end from counting for a pass before the
            // first.
            double first = std::max(0.0, std::floor(lo - at) + 1.0);
            double last = std::floor(hi - at);
            count = static_cast<int>(std::clamp(last - first + 1.0, 0.0, static_cast<double>(kMaxRepeats)));
        }
        for (int i = 0; i < count; ++i)
            _events.push_back(&e);
    }
}

bool Animator::Holds(const AnimatorCondition& c) const {
    float v = _values[static_cast<size_t>(c.parameter)];
    switch (c.mode) {
    case ConditionMode::If:
        return v != 0.0f;
    case ConditionMode::IfNot:
        return v == 0.0f;
    case ConditionMode::Greater:
        return v > c.threshold;
    case ConditionMode::Less:
        return v < c.threshold;
    case ConditionMode::Equals:
        // Both sides are cut to whole numbers, which is why the loader accepts this test for int
        // parameters alone.
        return static_cast<int>(v) == static_cast<int>(c.threshold);
    case ConditionMode::NotEqual:
        return static_cast<int>(v) != static_cast<int>(c.threshold);
    }
    return false;
}

// Takes at most one transition per layer and step: the first in the list that passes, and the
// loader puts those from any state in front. Only these can break into a blend; the others wait
// until it is over.
void Animator::Transitions(size_t index) {
    const AnimatorLayer& layer = _controller->Layers()[index];
    LayerRun& run = _runs[index];
    for (const AnimatorTransition& t : layer.transitions) {
        if (t.from < 0) {
            bool self = t.to == run.current.state || (run.blending && t.to == run.next.state);
            if (self && !t.canTransitionToSelf) continue;
        } else if (run.blending || t.from != run.current.state) {
            continue;
        }
        // Exit time is measured on the state being left, even when a blend is already running.
        if (t.hasExitTime) {
            const Playback& p = run.current;
            bool loop = layer.states[static_cast<size_t>(p.state)].loop;
            // Below 1 in a looping state, the exit time comes round in every pass. With 0.8, a
            // step from 1.7 to 2.1 jumps over 1.8; the floors go from 0 to 1, so it still counts
            // although the fraction is now 0.1. The last test keeps the way open from 0.8 to the
            // end of the pass, for conditions that turn true late. In other cases it is a single
            // point that stays reached.
            bool reached = !loop || t.exitTime >= 1.0f
                               ? p.time >= t.exitTime
                               : std::floor(p.time - t.exitTime) > std::floor(p.previous - t.exitTime) ||
                                     Frac(p.time) >= t.exitTime;
            if (!reached) continue;
        }
        // An empty list passes, so a transition can depend on its exit time alone. The values are
        // shared by all layers, which run in order: a trigger spent by one layer is already 0 for
        // those after it.
        if (!std::all_of(t.conditions.begin(), t.conditions.end(),
                         [this](const auto& c) { return Holds(c); }))
            continue;
        // The trigger is spent on the transition that used it.
        for (const auto& c : t.conditions)
            if (_controller->Parameters()[static_cast<size_t>(c.parameter)].type == ParameterType::Trigger)
                _values[static_cast<size_t>(c.parameter)] = 0.0f;
        Playback next;
        next.state = t.to;
        // A blend is only started with a duration above 0, and Pose divides by it.
        if (t.duration <= 0.0f) {
            run.current = next;
            run.blending = false;
        } else {
            if (run.blending) run.current = run.next; // an any-state transition cuts a blend short
            run.next = next;
            run.blending = true;
            run.blendElapsed = 0.0f;
            run.blendDuration = t.duration;
        }
        return;
    }
}

// Samples one state into `out` and marks in `has` the channels it drives; unmarked entries may
// hold old values. The second motion of a blend uses _c and _hasC as scratch, so callers must pass
// other buffers.
void Animator::Evaluate(const AnimatorLayer& layer, const Playback& p, std::vector<glm::vec4>& out,
                        std::vector<unsigned char>& has) {
    std::fill(has.begin(), has.end(), 0);
    const AnimatorState& state = layer.states[static_cast<size_t>(p.state)];
    if (state.motions.empty()) return;
    int lower;
    float blend;
    StateLength(state, lower, blend);
    const double t = state.loop ? Frac(p.time) : std::min(p.time, 1.0);
    auto sample = [t](const AnimatorMotion& m, std::vector<glm::vec4>& o, std::vector<unsigned char>& h) {
        // Both motions are sampled at the same fraction: at 0.5, clips of 1.0 and 0.6 seconds are
        // read at 0.5 and 0.3, which keeps their cycles in step.
        const float at = static_cast<float>(t) * m.clip->Length();
        const auto& curves = m.clip->Curves();
        for (size_t i = 0; i < curves.size(); ++i) {
            auto ch = static_cast<size_t>(m.channels[i]);
            o[ch] = curves[i].channel == CurveChannel::Rotation
                        ? FromQuat(AnimationClip::SampleRotation(curves[i], at))
                        : glm::vec4(AnimationClip::SampleVector(curves[i], at), 0.0f);
            h[ch] = 1;
        }
    };
    sample(state.motions[static_cast<size_t>(lower)], out, has);
    if (blend > 0.0f) {
        std::fill(_hasC.begin(), _hasC.end(), 0);
        sample(state.motions[static_cast<size_t>(lower) + 1], _c, _hasC);
        Mix(out, has, _c, _hasC, blend);
    }
}

// Leaves the result in a. The fallback is _pose, which at this point holds the rest pose and the
// layers already applied, so Pose must work through the layers in order.
void Animator::Mix(std::vector<glm::vec4>& a, std::vector<unsigned char>& hasA,
                   const std::vector<glm::vec4>& b, const std::vector<unsigned char>& hasB, float w) {
    const auto& channels = _controller->Channels();
    for (size_t c = 0; c < a.size(); ++c) {
        if (!hasA[c] && !hasB[c]) continue;
        // A channel that one side leaves alone blends with the pose below.
        const glm::vec4& from = hasA[c] ? a[c] : _pose[c];
        const glm::vec4& to = hasB[c] ? b[c] : _pose[c];
        a[c] = MixValue(channels[c].kind, from, to, w);
        hasA[c] = 1;
    }
}

void Animator::Pose() {
    const auto& channels = _controller->Channels();
    const auto& layers = _controller->Layers();
    // Starting from the rest pose each time returns a channel to rest once no state drives it.
    _pose = _rest;
    for (size_t l = 0; l < layers.size(); ++l) {
        const LayerRun& run = _runs[l];
        Evaluate(layers[l], run.current, _a, _hasA);
        if (run.blending) {
            Evaluate(layers[l], run.next, _b, _hasB);
            Mix(_a, _hasA, _b, _hasB, std::clamp(run.blendElapsed / run.blendDuration, 0.0f, 1.0f));
        }
        const float w = l == 0 ? 1.0f : layers[l].weight;
        const auto& mask = layers[l].channelMask;
        for (size_t c = 0; c < channels.size(); ++c)
            if (_hasA[c] && mask[c])
                _pose[c] = w >= 1.0f ? _a[c] : MixValue(channels[c].kind, _pose[c], _a[c], w);
    }
    for (size_t c = 0; c < channels.size(); ++c) {
        Transform* t = _parts[c].Get();
        if (!t) continue;
        const glm::vec4& v = _pose[c];
        switch (channels[c].kind) {
        case CurveChannel::Position:
            // A setter is called only when the value differs from what the transform holds.
            if (t->LocalPosition() != glm::vec3(v)) t->SetLocalPosition(glm::vec3(v));
            break;
        case CurveChannel::Rotation:
            if (FromQuat(t->LocalRotation()) != v) t->SetLocalRotation(ToQuat(v));
            break;
        case CurveChannel::Scale:
            if (t->LocalScale() != glm::vec3(v)) t->SetLocalScale(glm::vec3(v));
            break;
        }
    }
}

void Animator::Dispatch() {
    if (_events.empty()) return;
    std::vector<const ClipEvent*> events;
    // The list is taken over before any receiver runs, so nothing a receiver does to this animator
    // can disturb the loop.
    events.swap(_events);
    // A receiver may change the controller; the events stay readable until the end.
    auto keep = _controller;
    Ref<GameObject> self(GetGameObject());
    for (const ClipEvent* e : events) {
        // A receiver may destroy the object, and this animator with it, so this is checked before
        // any member is touched again.
        if (!self) return;
        // Receivers are collected before the first call, because a call may add or remove
        // components. One that is destroyed in between reads as null and is passed over.
        std::vector<Ref<Component>> receivers;
        for (const auto& c : self->Components()) {
            const ClassInfo* info = Registry::Of(*c);
            if (info && info->FindMethod(e->function)) receivers.emplace_back(c.get());
        }
        if (receivers.empty()) Warn("event:" + e->function, "no component takes the event " + e->function);
        for (auto& r : receivers) {
            Component* c = r.Get();
            if (!c) continue;
            // An exception is logged here, so the remaining receivers and events still get their
            // turn.
            try {
                Registry::Call(c, e->function, e->argument);
            } catch (const std::exception& ex) {
                Log::Error("[Animator] " + self->Name() + ": event " + e->function + " failed: " + ex.what());
            }
        }
    }
}

// Negative deltas count as 0. Within a layer the clocks move first, then events are collected,
// then transitions are tested, so a state entered now starts to run in the next step. During a
// blend both states advance and both fire their events.
void Animator::Step(float deltaTime) {
    if (!_controller) return;
    if (!_bound) Bind();
    const float d = std::max(0.0f, deltaTime) * _speed;
    const auto& layers = _controller->Layers();
    for (size_t l = 0; l < layers.size(); ++l) {
        LayerRun& run = _runs[l];
        Advance(layers[l], run.current, d);
        CollectEvents(layers[l], run.current);
        run.current.fresh = false;
        if (run.blending) {
            Advance(layers[l], run.next, d);
            CollectEvents(layers[l], run.next);
            run.next.fresh = false;
            run.blendElapsed += d;
            if (run.blendElapsed >= run.blendDuration) {
                // The incoming state keeps its time as it becomes current, and may already be left
                // again by the call to Transitions below.
                run.current = run.next;
                run.blending = false;
            }
        }
        Transitions(l);
    }
    Pose();
    // Receivers see the finished pose. This has to come last: a receiver that sets another
    // controller replaces the runs and layers used above.
    Dispatch();
}

} // namespace engine
