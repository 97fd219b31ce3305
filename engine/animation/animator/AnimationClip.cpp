/*
 * Builds animation clips from JSON and samples their curves. FromJson checks the whole document,
 * using ReadKeys for the keyframes and ReadArgument for event arguments, and gives up at the first
 * problem with a message that names the curve or event. The sampling methods do no checks of their
 * own: they rely on what ReadKeys enforces, which is at least one key, strictly rising times and a
 * value for every time. A static registration also makes the clip parser available to
 * AnimationFile.
 */
#include "engine/animation/animator/AnimationClip.h"

#include "engine/animation/animator/AnimationFile.h"
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

// Fills times together with either rotations or vectors, chosen by the channel, so both lists have
// the same length and share an index. On failure the curve may be half filled, and the caller
// drops it.
bool ReadKeys(const Json& keys, CurveChannel channel, ClipCurve& curve, std::string& error) {
    if (!keys.is_array() || keys.empty()) {
        error = "a curve needs at least one key";
        return false;
    }
    // Starts below zero so that a first key at time 0 passes the rising check. The first key may
    // also come later than 0.
    float last = -1.0f;
    for (const Json& key : keys) {
        if (!key.is_array() || key.size() != 4) {
            error = "a key is [time, x, y, z]";
            return false;
        }
        float v[4];
        for (size_t i = 0; i < 4; ++i) {
            if (!key[i].is_number()) {
                error = "a key holds numbers only";
                return false;
            }
            v[i] = static_cast<float>(key[i].get<double>());
            // Checked after narrowing to float, so 1e300, which is finite as a double, is refused
            // too.
            if (!std::isfinite(v[i])) {
                error = "a key holds finite numbers only";
                return false;
            }
        }
        // Equal times are refused as well as falling ones, because sampling divides by the gap
        // between neighbouring keys.
        if (v[0] < 0.0f || v[0] <= last) {
            error = "key times must rise from 0";
            return false;
        }
        last = v[0];
        curve.times.push_back(v[0]);
        glm::vec3 value(v[1], v[2], v[3]);
        // Euler angles become quaternions once at load, so sampling does not convert them on every
        // call.
        if (channel == CurveChannel::Rotation)
            curve.rotations.push_back(Math::Euler(value));
        else
            curve.vectors.push_back(value);
    }
    return true;
}

// Leaves the argument at its default when the event has none. Types are strict one way only:
// "int": 2.0 is refused, while "float": 2 is accepted.
bool ReadArgument(const Json& event, MethodArg& out, std::string& error) {
    int found = 0;
    if (auto it = event.find("int"); it != event.end()) {
        if (!it->is_number_integer()) return Fail(error, "an int argument must be a whole number");
        out = it->get<int>();
        ++found;
    }
    if (auto it = event.find("float"); it != event.end()) {
        if (!it->is_number()) return Fail(error, "a float argument must be a number");
        out = static_cast<float>(it->get<double>());
        ++found;
    }
    if (auto it = event.find("string"); it != event.end()) {
        if (!it->is_string()) return Fail(error, "a string argument must be text");
        out = it->get<std::string>();
        ++found;
    }
    if (auto it = event.find("bool"); it != event.end()) {
        if (!it->is_boolean()) return Fail(error, "a bool argument must be true or false");
        out = it->get<bool>();
        ++found;
    }
    // With two arguments the later one has already overwritten the first, so the count is what
    // catches it.
    if (found > 1) return Fail(error, "an event takes one argument at most");
    return true;
}

// The index of the last key at or before `time`.
size_t KeyBefore(const std::vector<float>& times, float time) {
    // Finds the first key after the time and steps back one. With keys at 0, 0.4 and 0.8, time 0.4
    // gives index 1 and time 0.9 gives index 2. A time before the first key also gives 0, so
    // callers must check for that case.
    auto it = std::upper_bound(times.begin(), times.end(), time);
    return it == times.begin() ? 0 : static_cast<size_t>(it - times.begin()) - 1;
}

// The value is unused; initializing it at program start is what registers the loader.
const bool loader = AnimationFile::Register<AnimationClip>(
    [](const Json& json, std::string& error) -> std::shared_ptr<Resource> {
        return AnimationClip::FromJson(json, error);
    });

} // namespace

// A failure at any point returns null and discards the partly built clip, so callers never see one
// that is incomplete.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& json, std::string& error) {
    auto fail = [&error](std::string message) {
        error = std::move(message);
        return nullptr;
    };
    if (!json.is_object()) return fail("a clip is an object");
    auto clip = std::make_shared<AnimationClip>();
    auto length = json.find("length");
    if (length == json.end() || !length->is_number() || length->get<double>() <= 0.0)
        return fail("a clip needs a positive \"length\"");
    clip->_length = static_cast<float>(length->get<double>());
    if (auto loop = json.find("loop"); loop != json.end()) {
        if (!loop->is_boolean()) return fail("\"loop\" is true or false");
        clip->_loop = loop->get<bool>();
    }
    if (auto curves = json.find("curves"); curves != json.end()) {
        if (!curves->is_array()) return fail("\"curves\" is a list");
        static const std::pair<const char*, CurveChannel> channels[] = {{"position", CurveChannel::Position},
                                                                        {"rotation", CurveChannel::Rotation},
                                                                        {"scale", CurveChannel::Scale}};
        for (const Json& c : *curves) {
            auto path = c.is_object() ? c.find("path") : c.end();
            if (!c.is_object() || path == c.end() || !path->is_string())
                return fail("every curve needs a \"path\"");
            bool any = false;
            // One JSON entry may animate several channels. An entry with both "position" and
            // "rotation" becomes two curves with the same path, and each channel keeps its own key
            // times.
            for (auto [key, channel] : channels) {
                auto keys = c.find(key);
                if (keys == c.end()) continue;
                ClipCurve curve;
                curve.path = path->get<std::string>();
                curve.channel = channel;
                if (!ReadKeys(*keys, channel, curve, error))
                    return fail("curve " + curve.path + " " + key + ": " + error);
                clip->_curves.push_back(std::move(curve));
                any = true;
            }
            if (!any) return fail("curve " + path->get<std::string>() + " animates nothing");
        }
    }
    if (auto events = json.find("events"); events != json.end()) {
        if (!events->is_array()) return fail("\"events\" is a list");
        for (const Json& e : *events) {
            auto time = e.is_object() ? e.find("time") : e.end();
            auto function = e.is_object() ? e.find("function") : e.end();
            if (!e.is_object() || time == e.end() || !time->is_number() || function == e.end() ||
                !function->is_string() || function->get<std::string>().empty())
                return fail("every event needs a \"time\" and a \"function\"");
            ClipEvent event;
            // Keeps events inside the clip: with length 0.8, an event at 1.0 moves to 0.8 and one
            // at -0.5 moves to 0.
            event.time = std::clamp(static_cast<float>(time->get<double>()), 0.0f, clip->_length);
            event.function = function->get<std::string>();
            if (!ReadArgument(e, event.argument, error))
                return fail("event " + event.function + ": " + error);
            clip->_events.push_back(std::move(event));
        }
        // Events() promises time order, whatever the order in the file. The sort is stable, so
        // events at the same time, including those clamped to the end, keep their file order.
        std::stable_sort(clip->_events.begin(), clip->_events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }
    return clip;
}

// Before the first key and after the last one the nearest key's value holds, which also covers a
// curve with a single key. In between, with keys at 0 and 0.4, time 0.1 gives f = 0.25, a quarter
// of the way to the next value.
glm::vec3 AnimationClip::SampleVector(const ClipCurve& curve, float time) {
    size_t i = KeyBefore(curve.times, time);
    if (i + 1 >= curve.times.size() || time <= curve.times[i]) return curve.vectors[i];
    float f = (time - curve.times[i]) / (curve.times[i + 1] - curve.times[i]);
    return curve.vectors[i] + (curve.vectors[i + 1] - curve.vectors[i]) * f;
}

// Picks keys and holds the ends as SampleVector does, but blends with Slerp. The curve must be a
// rotation curve, since vectors and rotations are never both filled.
glm::quat AnimationClip::SampleRotation(const ClipCurve& curve, float time) {
    size_t i = KeyBefore(curve.times, time);
    if (i + 1 >= curve.times.size() || time <= curve.times[i]) return curve.rotations[i];
    float f = (time - curve.times[i]) / (curve.times[i + 1] - curve.times[i]);
    return Math::Slerp(curve.rotations[i], curve.rotations[i + 1], f);
}

} // namespace engine
