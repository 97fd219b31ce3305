/*
 * Builds a controller from JSON and registers that as the resource store's loader for it.
 * Parameters are read first, then each layer with its states, default, transitions and mask,
 * because later parts refer to earlier ones by name. Names are turned into indices on the way, so
 * the animator can use its arrays without looking anything up. The clips' curves are gathered into
 * one channel list for the whole controller, and masks are resolved against it at the end. The
 * first mistake stops the reading with a message and a null result.
 */
#include "engine/animation/animator/AnimatorController.h"

#include "engine/animation/animator/AnimationFile.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Stores the message in the caller's string and returns null, so a check can report and leave in
// one statement. It holds only a reference, so the string must outlive it.
struct Failure {
    std::string& error;
    std::nullptr_t operator()(std::string message) const {
        error = std::move(message);
        return nullptr;
    }
};

// The spelling must match exactly; on failure `type` is left as it was.
bool ReadType(const Json& j, ParameterType& type) {
    if (!j.is_string()) return false;
    const std::string s = j.get<std::string>();
    if (s == "bool")
        type = ParameterType::Bool;
    else if (s == "int")
        type = ParameterType::Int;
    else if (s == "float")
        type = ParameterType::Float;
    else if (s == "trigger")
        type = ParameterType::Trigger;
    else
        return false;
    return true;
}

// A missing key is no error and leaves `out` alone, so the default already in the field stands.
// False means the key is there but is not a finite number.
bool ReadNumber(const Json& j, const char* key, float& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number() || !std::isfinite(it->get<double>())) return false;
    out = static_cast<float>(it->get<double>());
    return true;
}

// Matches whole path parts: the prefix "Spine" covers "Spine" and "Spine/Arm" but not "Spine2",
// thanks to the test for the slash. An empty prefix covers every path.
bool StartsWithPath(const std::string& path, const std::string& prefix) {
    if (prefix.empty() || path == prefix) return true;
    return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
           path[prefix.size()] == '/';
}

// The value itself is not used; initialising it is what registers the loader. Clips named by path
// are fetched through the resource store in turn.
const bool loader = AnimationFile::Register<AnimatorController>(
    [](const Json& json, std::string& error) -> std::shared_ptr<Resource> {
        return AnimatorController::FromJson(
            json, [](const std::string& path) { return Resources::Load<AnimationClip>(path); }, error);
    });

} // namespace

int AnimatorController::FindParameter(std::string_view name) const {
    auto it = _parameterIndex.find(std::string(name));
    return it == _parameterIndex.end() ? -1 : it->second;
}

// Returns -1 for a layer out of range as well as for an unknown name, and Animator::Play counts on
// that before it indexes its runs.
int AnimatorController::FindState(int layer, std::string_view name) const {
    if (layer < 0 || layer >= static_cast<int>(_layers.size())) return -1;
    const auto& states = _layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Gives the index of the channel for this path and kind, adding it if it is new. Clips that move
// the same part thus share one channel across all states and layers, which is what lets them
// blend. Channels are only ever appended, so indices handed out earlier stay valid.
int AnimatorController::ChannelFor(const std::string& path, CurveChannel kind) {
    for (size_t i = 0; i < _channels.size(); ++i)
        if (_channels[i].kind == kind && _channels[i].path == path) return static_cast<int>(i);
    _channels.push_back({path, kind});
    return static_cast<int>(_channels.size()) - 1;
}

// On failure the half-built controller is dropped and `error` says where the fault lies, down to
// the layer, state or transition.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& json, const ClipLoader& clips,
                                                                 std::string& error) {
    Failure fail{error};
    if (!json.is_object()) return fail("a controller is an object");
    auto c = std::make_shared<AnimatorController>();

    if (auto params = json.find("parameters"); params != json.end()) {
        if (!params->is_object()) return fail("\"parameters\" maps names to types");
        for (auto it = params->begin(); it != params->end(); ++it) {
            AnimatorParameter p;
            p.name = it.key();
            const Json& spec = it.value();
            // A parameter is written either as a plain type, "float", or as an object with "type"
            // and an optional "default".
            bool ok = spec.is_object() ? spec.contains("type") && ReadType(spec["type"], p.type)
                                       : ReadType(spec, p.type);
            if (!ok) return fail("parameter " + p.name + ": the type is bool, int, float or trigger");
            if (spec.is_object() && spec.contains("default")) {
                const Json& d = spec["default"];
                // Defaults are held as floats whatever the type: true becomes 1 and false 0. A
                // float takes any number, an int only an integer one.
                if (d.is_boolean() && (p.type == ParameterType::Bool || p.type == ParameterType::Trigger))
                    p.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
                else if (d.is_number() && p.type == ParameterType::Float)
                    p.defaultValue = static_cast<float>(d.get<double>());
                else if (d.is_number_integer() && p.type == ParameterType::Int)
                    p.defaultValue = static_cast<float>(d.get<int>());
                else
                    return fail("parameter " + p.name + ": the default does not fit its type");
            }
            // The index has to be stored before the push: the size is still the new parameter's
            // index, and the move below gives its name away.
            c->_parameterIndex[p.name] = static_cast<int>(c->_parameters.size());
            c->_parameters.push_back(std::move(p));
        }
    }

    const Json* layers = nullptr;
    // Declared out here because `layers` may point to it for the whole of the loop below.
    Json single;
    if (auto it = json.find("layers"); it != json.end()) {
        if (!it->is_array() || it->empty()) return fail("\"layers\" is a list of at least one layer");
        layers = &*it;
    } else {
        single = Json::array({json}); // one layer written at the top level
        layers = &single;
    }

    // Runs parallel to the controller's layers until the masks can be resolved.
    std::vector<std::vector<std::string>> masks;
    for (const Json& lj : *layers) {
        AnimatorLayer layer;
        if (!lj.is_object()) return fail("a layer is an object");
        // A numbered name stands in until "name" is read, so messages can always say which layer
        // is meant.
        layer.name = "Layer " + std::to_string(c->_layers.size());
        if (auto name = lj.find("name"); name != lj.end()) {
            if (!name->is_string()) return fail(layer.name + ": \"name\" is text");
            layer.name = name->get<std::string>();
        }
        const std::string where = "layer " + layer.name;
        if (!ReadNumber(lj, "weight", layer.weight)) return fail(where + ": \"weight\" is a number");
        // Weights outside the range are pulled in, not refused: 1.7 becomes 1.
        layer.weight = std::clamp(layer.weight, 0.0f, 1.0f);
        auto states = lj.find("states");
        if (states == lj.end() || !states->is_object() || states->empty())
            return fail(where + ": \"states\" maps names to states");
        // A state's index is its place in this iteration, and transitions and the default refer to
        // it by that. An empty list was refused above, so each layer has at least one state.
        for (auto it = states->begin(); it != states->end(); ++it) {
            AnimatorState state;
            state.name = it.key();
            const Json& sj = it.value();
            const std::string at = where + ", state " + state.name;
            if (!sj.is_object()) return fail(at + ": a state is an object");
            // Takes a clip as a path or written out in place. It fills in `error` itself, which is
            // why its callers return null directly and do not go through `fail`. With no clip
            // loader given, a path fails as a missing clip.
            auto load = [&](const Json& ref, AnimatorMotion& motion) -> bool {
                std::shared_ptr<const AnimationClip> clip;
                if (ref.is_string()) {
                    clip = clips ? clips(ref.get<std::string>()) : nullptr;
                    if (!clip) error = at + ": no clip " + ref.get<std::string>();
                } else if (ref.is_object()) {
                    std::string why;
                    clip = AnimationClip::FromJson(ref, why);
                    if (!clip) error = at + ": " + why;
                } else {
                    error = at + ": a clip is a path or a clip object";
                }
                motion.clip = clip;
                return clip != nullptr;
            };
            // If both "clip" and "blend" are present, "clip" is used and the blend is not read.
            if (auto clip = sj.find("clip"); clip != sj.end()) {
                AnimatorMotion motion;
                if (!load(*clip, motion)) return nullptr;
                state.motions.push_back(std::move(motion));
            } else if (auto blend = sj.find("blend"); blend != sj.end()) {
                if (!blend->is_string()) return fail(at + ": \"blend\" names a float parameter");
                // This lookup works because all parameters were read before the first layer.
                state.blendParameter = c->FindParameter(blend->get<std::string>());
                if (state.blendParameter < 0 ||
                    c->_parameters[static_cast<size_t>(state.blendParameter)].type != ParameterType::Float)
                    return fail(at + ": \"blend\" names a float parameter");
                auto motions = sj.find("motions");
                if (motions == sj.end() || !motions->is_array() || motions->empty())
                    return fail(at + ": a blend needs \"motions\"");
                for (const Json& mj : *motions) {
                    AnimatorMotion motion;
                    if (!mj.is_object() || !mj.contains("clip"))
                        return fail(at + ": a motion is {clip, threshold}");
                    if (!load(mj["clip"], motion)) return nullptr;
                    if (!ReadNumber(mj, "threshold", motion.threshold))
                        return fail(at + ": a threshold is a number");
                    state.motions.push_back(std::move(motion));
                }
                // StateLength walks the thresholds upwards and needs them ascending, whatever the
                // order in the file. Motions with equal thresholds keep their written order.
                std::stable_sort(state.motions.begin(), state.motions.end(),
                                 [](const AnimatorMotion& a, const AnimatorMotion& b) {
                                     return a.threshold < b.threshold;
                                 });
            }
            // A state without a motion is legal: it animates nothing (an empty upper-body state).
            if (!ReadNumber(sj, "speed", state.speed)) return fail(at + ": \"speed\" is a number");
            // Unless "loop" says otherwise, the first motion decides, which after sorting is the
            // one with the lowest threshold. A state without motions does not loop by default.
            state.loop = !state.motions.empty() && state.motions.front().clip->Loop();
            if (auto loop = sj.find("loop"); loop != sj.end()) {
                if (!loop->is_boolean()) return fail(at + ": \"loop\" is true or false");
                state.loop = loop->get<bool>();
            }
            // Gives each motion one channel index per curve, in the order of the curves; Evaluate
            // reads the two lists side by side.
            for (auto& m : state.motions)
                for (const ClipCurve& curve : m.clip->Curves())
                    m.channels.push_back(c->ChannelFor(curve.path, curve.channel));
            layer.states.push_back(std::move(state));
        }
        // Returns a state's index, -1 for "any", or -2 for an unknown name or something that is
        // not text. "any" is tested before the names, so it always has its special meaning here.
        auto findState = [&](const Json& name) {
            if (!name.is_string()) return -2;
            const std::string s = name.get<std::string>();
            if (s == "any") return -1;
            for (size_t i = 0; i < layer.states.size(); ++i)
                if (layer.states[i].name == s) return static_cast<int>(i);
            return -2;
        };
        if (auto d = lj.find("default"); d != lj.end()) {
            layer.defaultState = findState(*d);
            // Negative covers both cases: "any" is no more a default state than an unknown name
            // is.
            if (layer.defaultState < 0) return fail(where + ": no default state " + d->dump());
        }
        if (auto transitions = lj.find("transitions"); transitions != lj.end()) {
            if (!transitions->is_array()) return fail(where + ": \"transitions\" is a list");
            // Kept in two lists so that those from any state can go in front. The animator takes
            // the first transition that passes, so this order is also their priority; within each
            // list the order of the file remains.
            std::vector<AnimatorTransition> fromAny, fromState;
            for (const Json& tj : *transitions) {
                AnimatorTransition t;
                if (!tj.is_object() || !tj.contains("from") || !tj.contains("to"))
                    return fail(where + ": a transition needs \"from\" and \"to\"");
                t.from = findState(tj["from"]);
                t.to = findState(tj["to"]);
                const std::string at = where + ", transition " + Dump(tj["from"]) + " -> " + Dump(tj["to"]);
                // "any" is allowed as the source but not as the target.
                if (t.from < -1 || t.to < 0) return fail(at + ": unknown state");
                // The presence of the key turns the exit time on, so an explicit 0 differs from
                // leaving it out.
                if (tj.contains("exitTime")) {
                    t.hasExitTime = true;
                    if (!ReadNumber(tj, "exitTime", t.exitTime) || t.exitTime < 0.0f)
                        return fail(at + ": \"exitTime\" is a number from 0");
                }
                if (!ReadNumber(tj, "duration", t.duration) || t.duration < 0.0f)
                    return fail(at + ": \"duration\" is a number from 0");
                if (auto self = tj.find("canTransitionToSelf"); self != tj.end()) {
                    if (!self->is_boolean()) return fail(at + ": \"canTransitionToSelf\" is true or false");
                    t.canTransitionToSelf = self->get<bool>();
                }
                if (auto when = tj.find("when"); when != tj.end()) {
                    if (!when->is_array()) return fail(at + ": \"when\" is a list of conditions");
                    for (const Json& cj : *when) {
                        // The form depends on the parameter's type: ["jump"] for a trigger,
                        // ["grounded", true] for a bool, ["speed", ">", 0.1] for a number.
                        if (!cj.is_array() || cj.empty() || !cj[0].is_string())
                            return fail(at + ": a condition starts with a parameter name");
                        AnimatorCondition cond;
                        cond.parameter = c->FindParameter(cj[0].get<std::string>());
                        if (cond.parameter < 0)
                            return fail(at + ": no parameter " + cj[0].get<std::string>());
                        ParameterType type = c->_parameters[static_cast<size_t>(cond.parameter)].type;
                        bool ok = false;
                        if (type == ParameterType::Trigger) {
                            // A trigger takes no operand, and the condition keeps its default
                            // mode.
                            ok = cj.size() == 1;
                        } else if (type == ParameterType::Bool) {
                            ok = cj.size() == 2 && cj[1].is_boolean();
                            if (ok) cond.mode = cj[1].get<bool>() ? ConditionMode::If : ConditionMode::IfNot;
                        } else if (cj.size() == 3 && cj[1].is_string() && cj[2].is_number()) {
                            const std::string op = cj[1].get<std::string>();
                            cond.threshold = static_cast<float>(cj[2].get<double>());
                            // Taken as good until the operator proves unknown or does not suit the
                            // type. Equality is for ints only: Holds compares whole numbers, so a
                            // float of 0.4 would count as equal to 0.
                            ok = true;
                            if (op == ">")
                                cond.mode = ConditionMode::Greater;
                            else if (op == "<")
                                cond.mode = ConditionMode::Less;
                            else if (op == "==" && type == ParameterType::Int)
                                cond.mode = ConditionMode::Equals;
                            else if (op == "!=" && type == ParameterType::Int)
                                cond.mode = ConditionMode::NotEqual;
                            else
                                ok = false;
                        }
                        if (!ok) return fail(at + ": bad condition " + Dump(cj));
                        t.conditions.push_back(cond);
                    }
                }
                // It would fire every frame.
                if (!t.hasExitTime && t.conditions.empty())
                    return fail(at + ": needs a condition or an exit time");
                (t.from == -1 ? fromAny : fromState).push_back(std::move(t));
            }
            layer.transitions = std::move(fromAny);
            layer.transitions.insert(layer.transitions.end(), fromState.begin(), fromState.end());
        }
        // Left empty, whether by a missing key or an empty list, the mask lets every channel
        // through.
        std::vector<std::string> mask;
        if (auto m = lj.find("mask"); m != lj.end()) {
            if (!m->is_array()) return fail(where + ": \"mask\" is a list of part paths");
            for (const Json& p : *m) {
                if (!p.is_string()) return fail(where + ": \"mask\" is a list of part paths");
                mask.push_back(p.get<std::string>());
            }
        }
        c->_layers.push_back(std::move(layer));
        masks.push_back(std::move(mask)); // resolved once every channel is known
    }
    // Has to wait until all layers are read, since a later layer may add channels that an earlier
    // mask must cover as well. Each layer ends up with one flag per channel, which Pose reads by
    // index. A mask of "Spine" sets the flag for "Spine/Arm" and leaves it clear for "Legs".
    for (size_t l = 0; l < c->_layers.size(); ++l) {
        auto& layer = c->_layers[l];
        const auto& mask = masks[l];
        layer.channelMask.resize(c->_channels.size());
        for (size_t i = 0; i < c->_channels.size(); ++i)
            layer.channelMask[i] =
                mask.empty() || std::any_of(mask.begin(), mask.end(), [&](const std::string& m) {
                    return StartsWithPath(c->_channels[i].path, m);
                });
    }
    // There is a first layer here, because an empty list was refused above. This overrides any
    // weight the file gave it.
    c->_layers.front().weight = 1.0f; // the first layer is the base pose
    return c;
}

} // namespace engine
