#pragma once
// A clip: keyframe curves on the local transforms of a rig's parts, and events that call
// a method by name at a time. A resource ("Animations/Humanoid/Run"), read-only once loaded.
//
//   {"length": 0.8, "loop": true,
//    "curves": [{"path": "Pelvis/LegL", "rotation": [[0, 30, 0, 0], [0.4, -30, 0, 0], [0.8, 30, 0, 0]]}],
//    "events": [{"time": 0.4, "function": "FootStep"}, {"time": 0.1, "function": "Hit", "int": 2}]}
//
// Keys are [time, x, y, z]: positions and scales as vectors, rotations as Euler degrees.
// Values between keys are interpolated linearly (rotations along the shortest arc).
#include "engine/core/Json.h"
#include "engine/core/Registry.h"
#include "engine/core/Resource.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class CurveChannel { Position = 0, Rotation = 1, Scale = 2 };

struct ClipCurve {
    std::string path; // from the animated object, "A/B"; "" is the object itself
    CurveChannel channel = CurveChannel::Position;
    std::vector<float> times;
    std::vector<glm::vec3> vectors;   // positions and scales
    std::vector<glm::quat> rotations; // rotations
};

struct ClipEvent {
    float time = 0.0f;
    std::string function;
    MethodArg argument;
};

class AnimationClip final : public Resource {
public:
    // Null on a malformed clip, with the reason in `error`.
    static std::shared_ptr<AnimationClip> FromJson(const Json& json, std::string& error);

    float Length() const { return _length; }
    bool Loop() const { return _loop; }
    const std::vector<ClipCurve>& Curves() const { return _curves; }
    // By time.
    const std::vector<ClipEvent>& Events() const { return _events; }

    static glm::vec3 SampleVector(const ClipCurve& curve, float time);
    static glm::quat SampleRotation(const ClipCurve& curve, float time);

private:
    float _length = 0.0f;
    bool _loop = false;
    std::vector<ClipCurve> _curves;
    std::vector<ClipEvent> _events;
};

} // namespace engine
