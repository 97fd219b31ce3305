#pragma once
// A colour gradient over [0, 1]: colour keys and alpha keys, blended linearly. With no
// keys it is opaque white.
#include "engine/core/Color.h"

#include <vector>

namespace engine {

class Gradient {
public:
    struct ColorKey {
        float time;
        Color color; // its alpha is not used
    };
    struct AlphaKey {
        float time;
        float alpha;
    };

    Gradient() = default;
    // One colour (with its alpha) everywhere.
    explicit Gradient(const Color& color);
    // From `from` at 0 to `to` at 1, alpha included.
    Gradient(const Color& from, const Color& to);

    // Keys are sorted by time and clamped to [0, 1].
    void SetKeys(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas);
    const std::vector<ColorKey>& ColorKeys() const { return _colors; }
    const std::vector<AlphaKey>& AlphaKeys() const { return _alphas; }
    void SetColorKeys(std::vector<ColorKey> colors) { SetKeys(std::move(colors), _alphas); }
    void SetAlphaKeys(std::vector<AlphaKey> alphas) { SetKeys(_colors, std::move(alphas)); }

    // t is clamped to [0, 1]; before the first key the first key holds, after the last the last.
    Color Evaluate(float t) const;

    bool operator==(const Gradient&) const;

private:
    std::vector<ColorKey> _colors;
    std::vector<AlphaKey> _alphas;
};

} // namespace engine
