/*
 * Keeps the local pose of an object and derives its world matrix and rotation on demand. The local
 * setters store a value and mark the subtree dirty; a world read then recomputes downwards from
 * the nearest clean ancestor. The world setters convert into the parent's space and end in the
 * local setters, as do the move, turn and look-at helpers, so dirty marking and change stamps are
 * handled in one place. Parent and child lookups go through the GameObject.
 */
#include "engine/core/Transform.h"

#include "engine/core/Math.h"
#include "engine/core/Registry.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Lists no fields; TreeCloner copies the local position, rotation and scale by hand.
const auto reg = Reflect<Transform>("Transform").Base<Component>();
constexpr float kDeg = Math::Deg2Rad;

glm::quat FromEuler(const glm::vec3& d) { return Math::Euler(d); }
glm::vec3 ToEuler(const glm::quat& q) { return Math::ToEuler(q); }

} // namespace

void Transform::SetLocalPosition(const glm::vec3& p) {
    _localPosition = p;
    MarkDirty();
    // Comes after MarkDirty, so a watcher that reads world values gets the new position.
    Moved();
}

void Transform::SetLocalRotation(const glm::quat& r) {
    // Kept at unit length, which the matrix conversion in Recompute relies on.
    _localRotation = glm::normalize(r);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    _localScale = s;
    MarkDirty();
}

// Sets both with one walk of the subtree and one watcher call.
void Transform::SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    _localPosition = p;
    _localRotation = glm::normalize(r);
    MarkDirty();
    Moved();
}

void Transform::MarkDirty() {
    // A dirty transform's whole subtree is dirty already (cleaning goes parent first),
    // so the walk stops there; reading the stamp cleans, so no change goes unseen.
    if (_dirty) return;
    _dirty = true;
    ++_changeStamp;
    ++_moves;
    for (auto& child : _gameObject->_children) child->_transform->MarkDirty();
}

// From a clean stamp of 5, one change gives 6 and a second leaves it at 6, as the transform is
// already dirty. Reading cleans it, so the next change gives 7.
uint64_t Transform::ChangeStamp() const {
    Recompute();
    return _changeStamp;
}

void Transform::Recompute() const {
    if (!_dirty) return;
    // Scale applies first, then rotation, then translation. Under an unrotated parent at (10, 0,
    // 0) with scale 2, a local position of (1, 0, 0) lands at (12, 0, 0).
    glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                      glm::scale(glm::mat4(1.0f), _localScale);
    if (Transform* p = Parent()) {
        p->Recompute();
        _world = p->_world * local;
        // Rotation is carried up separately because the world matrix also holds scale.
        _worldRotation = glm::normalize(p->_worldRotation * _localRotation);
    } else {
        _world = local;
        _worldRotation = _localRotation;
    }
    _dirty = false;
}

const glm::mat4& Transform::LocalToWorld() const {
    Recompute();
    return _world;
}

// Inverted anew on each call, and needs a non-zero scale on every axis up the chain.
glm::mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorld()[3]); }

glm::quat Transform::Rotation() const {
    Recompute();
    return _worldRotation;
}

glm::vec3 Transform::LossyScale() const {
    glm::vec3 s = _localScale;
    for (Transform* p = Parent(); p; p = p->Parent()) s *= p->_localScale;
    return s;
}

void Transform::SetPosition(const glm::vec3& p) {
    Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const glm::quat& r) {
    Transform* parent = Parent();
    // World rotation is parent times local, so the parent's inverse goes on the left: with the
    // parent at 30 degrees about Y and a target of 90, the local rotation is 60.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * r : r);
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    Transform* parent = Parent();
    if (parent)
        SetLocalPositionAndRotation(parent->InverseTransformPoint(p), glm::inverse(parent->Rotation()) * r);
    else
        SetLocalPositionAndRotation(p, r);
}

glm::vec3 Transform::EulerAngles() const { return ToEuler(Rotation()); }
glm::vec3 Transform::LocalEulerAngles() const { return ToEuler(_localRotation); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(FromEuler(degrees)); }

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

void Transform::SetForward(const glm::vec3& forward) {
    // A vector too short to give a direction leaves the rotation as it is.
    if (glm::length(forward) < 1e-6f) return;
    LookAt(Position() + forward);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const { return glm::vec3(LocalToWorld() * glm::vec4(p, 1.0f)); }

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocal() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }
glm::vec3 Transform::TransformVector(const glm::vec3& v) const { return glm::vec3(LocalToWorld() * glm::vec4(v, 0.0f)); }

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
    // A local delta is rotated but not scaled, so (0, 0, 1) moves one world unit forward even
    // under a scaled parent.
    SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
    glm::quat q = FromEuler(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right about the object's own.
    if (worldSpace)
        SetRotation(q * Rotation());
    else
        SetLocalRotation(_localRotation * q);
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    if (glm::length(axis) < 1e-6f) return;
    glm::quat q = glm::angleAxis(degrees * kDeg, glm::normalize(axis));
    // Swings the offset from the point and turns the object by the same rotation: 90 degrees about
    // Y around the origin takes (1, 0, 0) to (0, 0, -1).
    SetPositionAndRotation(point + q * (Position() - point), q * Rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 forward = target - Position();
    if (glm::length(forward) < 1e-6f) return;
    SetRotation(Math::LookRotation(forward, up));
}

Transform* Transform::Parent() const {
    GameObject* p = _gameObject->Parent();
    return p ? p->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    _gameObject->SetParent(parent ? parent->GetGameObject() : nullptr, worldPositionStays);
}

size_t Transform::ChildCount() const { return _gameObject->ChildCount(); }
Transform* Transform::Child(size_t i) const { return _gameObject->Child(i)->GetTransform(); }

Transform* Transform::Find(std::string_view path) const {
    GameObject* go = _gameObject->FindChild(path);
    return go ? go->GetTransform() : nullptr;
}

Transform* Transform::Root() const { return _gameObject->Root()->GetTransform(); }

} // namespace engine
