#pragma once
// The controller asset: parameters, and layers of states joined by transitions. A resource
// ("Animations/Humanoid/Controller").
//
//   {"parameters": {"Speed": "float", "Attack": "trigger", "Run": {"type": "bool", "default": true}},
//    "layers": [{"name": "Base", "default": "Move",
//      "states": {"Move": {"blend": "Speed", "motions": [{"clip": "Animations/Idle", "threshold": 0},
//                                                        {"clip": "Animations/Run", "threshold": 1}]},
//                 "Attack": {"clip": "Animations/Attack", "loop": false, "speed": 1.5}},
//      "transitions": [{"from": "Move", "to": "Attack", "when": [["Attack"]], "duration": 0.1},
//                      {"from": "Attack", "to": "Move", "exitTime": 0.9, "duration": 0.2},
//                      {"from": "any", "to": "Move", "when": [["Speed", ">", 0.5]]}]},
//      {"name": "Upper", "mask": ["Pelvis/Spine"], "states": {...}, "transitions": [...]}]}
//
// A clip is a resource path or an inline clip object. Conditions: [trigger], [bool, true|false],
// [float, ">"|"<", x], [int, ">"|"<"|"=="|"!=", n]. Blend and exit times: blend `duration` in
// seconds, `exitTime` in the source state's normalised time. Layers above the first
// override the parts their states animate, only inside their `mask` when they have one.
#include "engine/animation/animator/AnimationClip.h"
#include "engine/core/Json.h"
#include "engine/core/Resource.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

enum class ParameterType { Bool, Int, Float, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultValue = 0.0f; // bools and triggers: 0 or 1; ints: whole
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    int from = -1; // -1: from any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;
    bool canTransitionToSelf = false; // any-state transitions only
};

struct AnimatorMotion {
    std::shared_ptr<const AnimationClip> clip;
    float threshold = 0.0f;
    std::vector<int> channels; // per clip curve: index into the controller's channels
};

struct AnimatorState {
    std::string name;
    std::vector<AnimatorMotion> motions; // one clip, or a blend by `blendParameter`, by threshold
    int blendParameter = -1;
    float speed = 1.0f;
    bool loop = false;
};

struct AnimatorLayer {
    std::string name;
    float weight = 1.0f;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions; // any-state ones first, then in file order
    std::vector<bool> channelMask;               // per channel: this layer may write it
};

// A part's local position, rotation or scale that some clip animates.
struct AnimatorChannel {
    std::string path;
    CurveChannel kind;
};

class AnimatorController final : public Resource {
public:
    using ClipLoader = std::function<std::shared_ptr<const AnimationClip>(const std::string& path)>;
    // Null on a malformed controller, with the reason in `error`.
    static std::shared_ptr<AnimatorController> FromJson(const Json& json, const ClipLoader& clips,
                                                        std::string& error);

    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    int FindParameter(std::string_view name) const;
    const std::vector<AnimatorLayer>& Layers() const { return _layers; }
    int FindState(int layer, std::string_view name) const;
    const std::vector<AnimatorChannel>& Channels() const { return _channels; }

private:
    int ChannelFor(const std::string& path, CurveChannel kind);

    std::vector<AnimatorParameter> _parameters;
    std::unordered_map<std::string, int> _parameterIndex;
    std::vector<AnimatorLayer> _layers;
    std::vector<AnimatorChannel> _channels;
};

} // namespace engine
