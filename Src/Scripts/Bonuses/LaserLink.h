#pragma once
// A bonus without a button: taking control of an enemy takes every enemy within reach with it,
// draws a line to each, and repeats each of the player's commands on them.
#include "Src/Packages/Scripts/Bonus.h"

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Gradient.h"

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace engine {
class LineRenderer;
}

namespace Holvane {

class Enemy;

class LaserLink : public Bonus {
public:
    struct Link {
        engine::Ref<engine::Transform> start;
        engine::Ref<engine::Transform> end;
        engine::Ref<engine::LineRenderer> line;

        // Follows both ends, 1.5 units up; switched off for good once either end is gone.
        void UpdateLine();
    };

    std::shared_ptr<const engine::Template> _lineTemplate;
    engine::Gradient _lineColor;
    float _detectionRadius = 30.0f;

    // The bonus shows no extra button, so these leave the base's alone.
    void Activate() override;
    void Deactivate() override;

    void AddLinks(Enemy* target);
    void RemoveLinks();
    void UpdateTargets();
    void UpdateLinks();

    // The player's commands, repeated on every linked enemy but the one the player holds,
    // which has had it already.
    void Move(glm::vec3 direction);
    void StopMove();
    void Jump(float force);
    void Slash();
    void GrowUp();
    void TryInteract();

    const std::vector<engine::Ref<Enemy>>& Targets() const { return _targets; }
    const std::vector<Link>& Links() const { return _links; }
    bool IsActive() const { return _isActive; }

    static constexpr float LINE_LIFT = 1.5f;

protected:
    void Update() override;

private:
    void Subscribe(bool on);
    template <class F> void ForEachLinked(F command);

    std::vector<engine::Ref<Enemy>> _targets;
    std::vector<Link> _links;
    bool _isActive = false;
};

} // namespace Holvane
