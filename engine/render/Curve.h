#pragma once
// A curve of one value over [0, 1], linear between keys; with no keys it is 1 everywhere.
#include <vector>

namespace engine {

class Curve {
public:
    struct Key {
        float time;
        float value;
    };

    Curve() = default;
    explicit Curve(float constant) : _keys{{0.0f, constant}} {}
    static Curve Linear(float from, float to) { return Curve({{0.0f, from}, {1.0f, to}}); }
    explicit Curve(std::vector<Key> keys);

    const std::vector<Key>& Keys() const { return _keys; }
    void SetKeys(std::vector<Key> keys) { *this = Curve(std::move(keys)); }
    float Evaluate(float t) const;

private:
    std::vector<Key> _keys;
};

} // namespace engine
