#pragma once
// Volume against distance for a source's custom roll-off: keys of (distance as a fraction of
// the maximum distance, volume), joined by straight lines and held flat past the ends.
#include <glm/vec2.hpp>

#include <vector>

namespace engine {

class AudioRolloffCurve {
public:
    // Full volume at the source, silent at the maximum distance.
    AudioRolloffCurve();
    explicit AudioRolloffCurve(std::vector<glm::vec2> keys);

    float Evaluate(float fraction) const;
    const std::vector<glm::vec2>& Keys() const { return _keys; }
    void SetKeys(std::vector<glm::vec2> keys);

private:
    std::vector<glm::vec2> _keys;
};

} // namespace engine
