/*
 * Stores the settings of a joint and keeps the physics world informed of them. Setters save the
 * value and call Changed, which marks the joint dirty only while _entry is set; otherwise the
 * value just waits on the component. OnEnable adds the joint to the world, and OnDisable or the
 * destructor removes it. Angles are in degrees and go through Limit before they are stored.
 */
#include "engine/physics/ConeTwistJoint.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
const auto reg =
    Reflect<ConeTwistJoint>("ConeTwistJoint")
        .Base<Behaviour>()
        .Property("connectedBody", &ConeTwistJoint::ConnectedBody, &ConeTwistJoint::SetConnectedBody)
        .Property("anchor", &ConeTwistJoint::Anchor, &ConeTwistJoint::SetAnchor)
        .Property("connectedAnchor", &ConeTwistJoint::ConnectedAnchor, &ConeTwistJoint::SetConnectedAnchor)
        .Property("frame", &ConeTwistJoint::Frame, &ConeTwistJoint::SetFrame)
        .Property("connectedFrame", &ConeTwistJoint::ConnectedFrame, &ConeTwistJoint::SetConnectedFrame)
        .Property("swingY", &ConeTwistJoint::SwingY, &ConeTwistJoint::SetSwingY)
        .Property("swingZ", &ConeTwistJoint::SwingZ, &ConeTwistJoint::SetSwingZ)
        .Property("twist", &ConeTwistJoint::Twist, &ConeTwistJoint::SetTwist)
        .Property("enableCollision", &ConeTwistJoint::EnableCollision, &ConeTwistJoint::SetEnableCollision);
} // namespace

ConeTwistJoint::~ConeTwistJoint() {
    if (_entry)
        if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveJoint(*this);
}

void ConeTwistJoint::SetConnectedBody(Ref<Rigidbody> body) {
    // This only warns: the body is stored all the same, and the check runs only when the body is
    // set.
    if (body && body->GetGameObject() == GetGameObject())
        Log::Warning("[Physics] joint on " + Name() + " is connected to its own body; it holds nothing");
    _connectedBody = body;
    Changed();
}

void ConeTwistJoint::SetAnchor(const glm::vec3& local) {
    _anchor = local;
    Changed();
}

void ConeTwistJoint::SetConnectedAnchor(const glm::vec3& local) {
    _connectedAnchor = local;
    Changed();
}

void ConeTwistJoint::SetFrame(const glm::quat& local) {
    // A stored frame has to be a pure rotation, so input of another length is scaled to unit
    // length.
    _frame = glm::normalize(local);
    Changed();
}

void ConeTwistJoint::SetConnectedFrame(const glm::quat& local) {
    _connectedFrame = glm::normalize(local);
    Changed();
}

void ConeTwistJoint::SetSwingY(float degrees) {
    _swingY = Limit(degrees, 175.0f);
    Changed();
}

void ConeTwistJoint::SetSwingZ(float degrees) {
    _swingZ = Limit(degrees, 175.0f);
    Changed();
}

void ConeTwistJoint::SetSwing(float degrees) {
    // Sets both swing angles with a single Changed call.
    _swingY = _swingZ = Limit(degrees, 175.0f);
    Changed();
}

void ConeTwistJoint::SetTwist(float degrees) {
    _twist = Limit(degrees, 180.0f);
    Changed();
}

void ConeTwistJoint::SetEnableCollision(bool collide) {
    // Setting the same value again leaves the joint unmarked.
    if (_enableCollision == collide) return;
    _enableCollision = collide;
    Changed();
}

bool ConeTwistJoint::IsConnected() const {
    // A joint that is out of the world counts as not connected, and the world is not asked.
    PhysicsWorld* w = _entry ? PhysicsWorld::Current() : nullptr;
    return w && w->IsJointConnected(*this);
}

// Ensure returns a world to join, while the other methods use Current and do nothing when there is
// none.
void ConeTwistJoint::OnEnable() { PhysicsWorld::Ensure().AddJoint(*this); }

void ConeTwistJoint::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveJoint(*this);
}

void ConeTwistJoint::Changed() {
    if (_entry)
        if (PhysicsWorld* w = PhysicsWorld::Current()) w->MarkJointDirty(*this);
}

float ConeTwistJoint::Limit(float degrees, float most) const {
    // Tested before the clamp because NaN would pass through std::clamp unchanged. Infinity also
    // becomes 0 here, not the maximum.
    if (!std::isfinite(degrees)) {
        Log::Error("[Physics] joint limit on " + Name() + " must be finite; 0 used");
        return 0.0f;
    }
    // For a swing, -10 becomes 0 and 200 becomes 175; for a twist, 200 becomes 180.
    return std::clamp(degrees, 0.0f, most);
}

} // namespace engine
