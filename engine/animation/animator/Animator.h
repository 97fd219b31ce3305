#pragma once
// Plays a controller on the parts below its object: parameters drive transitions between
// states, the states' clips pose the parts' local transforms, and clip events call a
// method by name on every component of this object. Stepped in the frame's animator
// phase on game time, times `Speed`. A stopped (disabled) animator holds its pose, fires
// no events and drops the triggers set meanwhile.
#include "engine/animation/animator/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <glm/vec4.hpp>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Transform;

class Animator final : public Behaviour {
public:
    void SetController(std::shared_ptr<const AnimatorController> controller);
    // From the resource store; on failure the animator keeps no controller.
    bool SetControllerPath(const std::string& path);
    const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }

    // An unknown name, or one of another type, is reported once per animator and ignored.
    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    // Follows `value` critically damped, settling in about `dampTime` seconds.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    // Stays set until a transition that tests it is taken.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const; // also reads triggers
    int GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed < 0.0f ? 0.0f : speed; }
    void Stop() { SetEnabled(false); }
    void Resume() { SetEnabled(true); }
    bool IsStopped() const { return !IsActiveAndEnabled(); }

    // Jumps straight to a state, no blend.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
    std::string CurrentState(int layer = 0) const;
    // Of the current state; above 1 once a clip that does not loop has ended.
    float NormalizedTime(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    // Finds the parts again (after the rig was rebuilt) and takes their rest pose.
    void Rebind() { _bound = false; }

    // One step; the animator phase calls it with the frame's delta.
    void Step(float deltaTime);

    void Awake() override;

private:
    struct Playback {
        int state = -1;
        double time = 0.0; // normalised, not wrapped
        double previous = 0.0;
        bool fresh = true; // events at time 0 still to fire
    };
    struct LayerRun {
        Playback current;
        Playback next;
        bool blending = false;
        float blendElapsed = 0.0f;
        float blendDuration = 0.0f;
    };
    int Parameter(std::string_view name, ParameterType type, bool trigger) const;
    void Warn(std::string_view key, const std::string& message) const;
    void Bind();
    void Reset();
    float StateLength(const AnimatorState& state, int& lower, float& blend) const;
    void Advance(const AnimatorLayer& layer, Playback& p, float dt);
    void CollectEvents(const AnimatorLayer& layer, const Playback& p);
    void Transitions(size_t layerIndex);
    bool Holds(const AnimatorCondition& c) const;
    void Evaluate(const AnimatorLayer& layer, const Playback& p, std::vector<glm::vec4>& out,
                  std::vector<unsigned char>& has);
    void Mix(std::vector<glm::vec4>& a, std::vector<unsigned char>& hasA, const std::vector<glm::vec4>& b,
             const std::vector<unsigned char>& hasB, float w);
    void Pose();
    void Dispatch();

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<float> _values;
    std::vector<float> _velocities;
    std::vector<LayerRun> _runs;
    float _speed = 1.0f;
    bool _bound = false;
    std::vector<Ref<Transform>> _parts; // per channel
    std::vector<glm::vec4> _rest;
    std::vector<glm::vec4> _pose, _a, _b, _c;
    std::vector<unsigned char> _hasA, _hasB, _hasC;
    std::vector<const ClipEvent*> _events;
    mutable std::set<std::string, std::less<>> _warned;
};

} // namespace engine
