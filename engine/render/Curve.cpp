/*
 * Keeps keys sorted by time and interpolates between the two around t, holding the end values
 * outside them.
 */
#include "engine/render/Curve.h"

#include "engine/core/Registry.h"

#include <algorithm>

namespace engine {

namespace {
const auto regKey =
    Reflect<Curve::Key>("CurveKey").Field("time", &Curve::Key::time).Field("value", &Curve::Key::value);
const auto reg = Reflect<Curve>("Curve").Property("keys", &Curve::Keys, &Curve::SetKeys);
} // namespace

Curve::Curve(std::vector<Key> keys) : _keys(std::move(keys)) {
    // Stable, so keys sharing a time keep their given order and form a step.
    std::stable_sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

float Curve::Evaluate(float t) const {
    if (_keys.empty()) return 1.0f;
    if (t <= _keys.front().time) return _keys.front().value;
    if (t >= _keys.back().time) return _keys.back().value;
    for (size_t i = 1; i < _keys.size(); ++i) {
        // Skips to the first key at or after t. Keys (0, 2) and (1, 4) at t 0.25 give 2.5.
        if (t > _keys[i].time) continue;
        const Key& a = _keys[i - 1];
        const Key& b = _keys[i];
        float span = b.time - a.time;
        return span > 0.0f ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
    }
    return _keys.back().value;
}

} // namespace engine
