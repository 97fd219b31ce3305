#pragma once
// Joins the body on its own object to a connected body (or, with none set, to a fixed point
// in the world) at an anchor: the pivot holds, this side's frame may swing its X axis (the
// twist axis) within a cone around the connected frame's, and twist about it either way
// within a limit. It is in the simulation while both bodies are, and rejoins at the next
// step once they are back. Linked bodies do not collide with each other unless asked.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Rigidbody;
struct PhysicsJointEntry;

class ConeTwistJoint : public Behaviour {
public:
    // It has no frame calls of its own.
    ConeTwistJoint() { SkipFrameCalls(); }
    ~ConeTwistJoint() override;

    // Unset: the joint holds to the world. Set and then destroyed: the joint holds nothing.
    Ref<Rigidbody> ConnectedBody() const { return _connectedBody; }
    void SetConnectedBody(Ref<Rigidbody> body);
    // The pivot in this object's local space, and in the connected body's (world space when
    // there is none).
    glm::vec3 Anchor() const { return _anchor; }
    void SetAnchor(const glm::vec3& local);
    glm::vec3 ConnectedAnchor() const { return _connectedAnchor; }
    void SetConnectedAnchor(const glm::vec3& local);
    // The joint's frame seen from each side; X is the twist axis. At rest the two agree.
    glm::quat Frame() const { return _frame; }
    void SetFrame(const glm::quat& local);
    glm::quat ConnectedFrame() const { return _connectedFrame; }
    void SetConnectedFrame(const glm::quat& local);

    // Degrees: the cone's half-angles towards the frame's Y and Z axes, and the twist either
    // way about X.
    float SwingY() const { return _swingY; }
    void SetSwingY(float degrees);
    float SwingZ() const { return _swingZ; }
    void SetSwingZ(float degrees);
    void SetSwing(float degrees);
    float Twist() const { return _twist; }
    void SetTwist(float degrees);

    bool EnableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool collide);

    // Holding its bodies in the simulation now.
    bool IsConnected() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Changed();
    float Limit(float degrees, float most) const;

    Ref<Rigidbody> _connectedBody;
    glm::vec3 _anchor{0.0f};
    glm::vec3 _connectedAnchor{0.0f};
    glm::quat _frame{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat _connectedFrame{1.0f, 0.0f, 0.0f, 0.0f};
    float _swingY = 30.0f;
    float _swingZ = 30.0f;
    float _twist = 20.0f;
    bool _enableCollision = false;
    PhysicsJointEntry* _entry = nullptr;
};

} // namespace engine
