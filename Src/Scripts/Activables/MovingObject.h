#pragma once
// A platform that slides between where it was placed and an end marker: one move per
// activation, a step of its travel per event, or an endless back-and-forth loop.
#include "Src/Scripts/Activables/Activable.h"

#include "engine/animation/tween/Sequence.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
class MeshRenderer;
class Transform;
} // namespace engine

namespace Holvane {

class MovingObject : public Activable {
public:
    engine::Ref<engine::GameObject> objectToMove;
    // Its local position is the moved object's target, read anew at every move.
    engine::Ref<engine::Transform> endPosition;
    bool infiniteMovement = false;
    bool goToStartOnDeactivate = true;
    // Seconds for one full trip; a partial trip takes its share.
    float movementSpeed = 1.0f;
    // Seconds of pause before each move towards the end.
    float stopTime = 0.0f;
    // Optional marker whose opacity shows whether the platform is active.
    engine::Ref<engine::MeshRenderer> quadRenderer;
    engine::Sequence sequence;

    void Activate() override;
    void Deactivate() override;
    void AutomaticBehaviour() override;
    void ActivateStep(float newprogression) override;

    void SetQuadOpacity(float alpha);
    void MoveToEnd();
    void MoveToStart();

    glm::vec3 StartPosition() const { return _startPosition; }

protected:
    void OnCreated() override;
    void OnRemoved() override;

private:
    engine::Transform* Moved() const;
    glm::vec3 End() const;
    // Seconds to cover the distance from the moved object to `to` at the full-trip speed.
    float ScaledDuration(glm::vec3 to) const;

    float _initialQuadalpha = 1.0f;
    glm::vec3 _startPosition{0.0f};
};

} // namespace Holvane
