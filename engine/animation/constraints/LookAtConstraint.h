#pragma once
// Turns its object to face the weighted average of its sources, after the late updates.
// While active it owns the rotation; switched off, the object keeps the rotation it has.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>
#include <vector>

namespace engine {

class Transform;

struct ConstraintSource {
    Ref<Transform> sourceTransform;
    float weight = 1.0f;
};

class LookAtConstraint final : public Behaviour {
public:
    size_t SourceCount() const { return _sources.size(); }
    // An index out of range logs and gives an empty source.
    ConstraintSource GetSource(size_t index) const;
    void SetSource(size_t index, const ConstraintSource& source);
    size_t AddSource(const ConstraintSource& source);
    void RemoveSource(size_t index);
    const std::vector<ConstraintSource>& Sources() const { return _sources; }
    void SetSources(std::vector<ConstraintSource> sources) { _sources = std::move(sources); }

    bool IsConstraintActive() const { return _active; }
    void SetConstraintActive(bool active) { _active = active; }
    // 0..1: how far the rotation turns from where it is towards the aim.
    float Weight() const { return _weight; }
    void SetWeight(float weight);
    glm::vec3 WorldUp() const { return _worldUp; }
    void SetWorldUp(const glm::vec3& up) { _worldUp = up; }
    // Turns about the world up axis only, so a body facing something above it stays upright.
    bool Upright() const { return _upright; }
    void SetUpright(bool upright) { _upright = upright; }

    // One application; the constraints phase calls it for every active constraint.
    void Apply();

    void Awake() override;

private:
    std::vector<ConstraintSource> _sources;
    bool _active = true;
    float _weight = 1.0f;
    glm::vec3 _worldUp{0.0f, 1.0f, 0.0f};
    bool _upright = false;
};

} // namespace engine
