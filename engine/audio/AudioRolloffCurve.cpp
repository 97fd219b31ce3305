/*
 * Cleans and sorts the keys whenever they are set, so that Evaluate can rely on at least one
 * finite key in ascending order and find its segment by binary search.
 */
#include "engine/audio/AudioRolloffCurve.h"

#include "engine/core/Registry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// In template data: {"keys": [[0, 1], [0.5, 0.3], [1, 0]]}.
const auto reg = Reflect<AudioRolloffCurve>("AudioRolloffCurve")
                     .Property("keys", &AudioRolloffCurve::Keys, &AudioRolloffCurve::SetKeys);
} // namespace

AudioRolloffCurve::AudioRolloffCurve() : _keys{{0.0f, 1.0f}, {1.0f, 0.0f}} {}

AudioRolloffCurve::AudioRolloffCurve(std::vector<glm::vec2> keys) { SetKeys(std::move(keys)); }

void AudioRolloffCurve::SetKeys(std::vector<glm::vec2> keys) {
    _keys = std::move(keys);
    // Non-finite keys go first, since a NaN would break the ordering that the sort needs.
    std::erase_if(_keys, [](const glm::vec2& k) { return !std::isfinite(k.x) || !std::isfinite(k.y); });
    // Stable, so keys sharing an x make a step in the order given.
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x; });
    if (_keys.empty()) *this = AudioRolloffCurve();
}

float AudioRolloffCurve::Evaluate(float fraction) const {
    if (fraction <= _keys.front().x) return std::clamp(_keys.front().y, 0.0f, 1.0f);
    if (fraction >= _keys.back().x) return std::clamp(_keys.back().y, 0.0f, 1.0f);
    auto hi = std::upper_bound(_keys.begin(), _keys.end(), fraction,
                               [](float x, const glm::vec2& k) { return x < k.x; });
    auto lo = hi - 1;
    float span = hi->x - lo->x;
    // With keys (0, 1), (0.5, 0.3) and (1, 0), a fraction of 0.25 is halfway along the first
    // segment and gives 0.65.
    float t = span > 0.0f ? (fraction - lo->x) / span : 1.0f;
    return std::clamp(lo->y + (hi->y - lo->y) * t, 0.0f, 1.0f);
}

} // namespace engine
