/*
 * Turns a time in [0, 1] into a colour by looking up two independent key lists, one for colour and
 * one for alpha, and joining the results. The constructors that take colours and the reflected
 * setters all end in SetKeys, which clamps and sorts. Evaluate relies on that order, since Sample
 * walks the keys from first to last and takes the two ends as the limits.
 */
#include "engine/render/Gradient.h"

#include "engine/core/Math.h"

#include "engine/core/Registry.h"

#include <algorithm>

namespace engine {

namespace {

const auto regColorKey = Reflect<Gradient::ColorKey>("GradientColorKey")
                             .Field("time", &Gradient::ColorKey::time)
                             .Field("color", &Gradient::ColorKey::color);
const auto regAlphaKey = Reflect<Gradient::AlphaKey>("GradientAlphaKey")
                             .Field("time", &Gradient::AlphaKey::time)
                             .Field("alpha", &Gradient::AlphaKey::alpha);
const auto reg = Reflect<Gradient>("Gradient")
                     .Property("colorKeys", &Gradient::ColorKeys, &Gradient::SetColorKeys)
                     .Property("alphaKeys", &Gradient::AlphaKeys, &Gradient::SetAlphaKeys);

// Needs keys sorted by time. Keys at 0.2 and 0.6 with t = 0.3 give u = 0.1 / 0.4 = 0.25. Two inner
// keys at the same time make a hard step: t exactly there gives the first of them, anything later
// blends on from the second.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].time) continue;
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        float span = b.time - a.time;
        float u = span > 0.0f ? (t - a.time) / span : 1.0f;
        Value va = get(a), vb = get(b);
        if constexpr (std::is_same_v<Value, float>)
            return va + (vb - va) * u;
        else
            return Color::Lerp(va, vb, u);
    }
    return get(keys.back());
}

} // namespace

Gradient::Gradient(const Color& color) { SetKeys({{0.0f, color}}, {{0.0f, color.a}}); }

Gradient::Gradient(const Color& from, const Color& to) {
    SetKeys({{0.0f, from}, {1.0f, to}}, {{0.0f, from.a}, {1.0f, to.a}});
}

void Gradient::SetKeys(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas) {
    for (auto& k : colors)
        k.time = Math::Clamp01(k.time);
    for (auto& k : alphas)
        k.time = Math::Clamp01(k.time);
    // Stable, so keys sharing a time stay in the caller's order, which decides the two sides of a
    // step.
    std::stable_sort(colors.begin(), colors.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(alphas.begin(), alphas.end(), [](auto& a, auto& b) { return a.time < b.time; });
    _colors = std::move(colors);
    _alphas = std::move(alphas);
}

Color Gradient::Evaluate(float t) const {
    t = Math::Clamp01(t);
    Color c = Sample(_colors, t, Color::White, [](const ColorKey& k) { return k.color; });
    // The colour keys' own alpha is overwritten here; without alpha keys the result is opaque.
    c.a = Sample(_alphas, t, 1.0f, [](const AlphaKey& k) { return k.alpha; });
    return c;
}

bool Gradient::operator==(const Gradient& other) const {
    auto sameColor = [](const ColorKey& a, const ColorKey& b) {
        return a.time == b.time && a.color == b.color;
    };
    auto sameAlpha = [](const AlphaKey& a, const AlphaKey& b) {
        return a.time == b.time && a.alpha == b.alpha;
    };
    return std::equal(_colors.begin(), _colors.end(), other._colors.begin(), other._colors.end(),
                      sameColor) &&
           std::equal(_alphas.begin(), _alphas.end(), other._alphas.begin(), other._alphas.end(), sameAlpha);
}

} // namespace engine
