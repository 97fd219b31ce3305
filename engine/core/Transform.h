#pragma once
// Position, rotation and scale relative to the parent. World values are cached and
// recomputed when something above changes. The hierarchy itself lives on GameObject.
#include "engine/core/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Transform final : public Component {
public:
    glm::vec3 LocalPosition() const { return _localPosition; }
    glm::quat LocalRotation() const { return _localRotation; }
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& r);
    void SetLocalScale(const glm::vec3& s);
    void SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& r);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    // World scale, ignoring any skew from rotated non-uniform parents.
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& r);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r);

    // Euler angles in degrees (Z, then X, then Y), read back in [0, 360).
    glm::vec3 EulerAngles() const;
    glm::vec3 LocalEulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    void SetForward(const glm::vec3& forward);

    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    glm::vec3 TransformVector(const glm::vec3& v) const;

    void Translate(const glm::vec3& delta, bool worldSpace = false);
    // Degrees, applied in local space unless worldSpace.
    void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void LookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));

    // Hierarchy shortcuts.
    Transform* Parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const;
    Transform* Child(size_t i) const;
    Transform* Find(std::string_view path) const;
    Transform* Root() const;

    // Raised on every change of this transform's world placement (own or an ancestor's);
    // systems that mirror transforms (physics, rendering) compare it.
    uint64_t ChangeStamp() const;
    // Raised whenever any transform is marked changed after its stamp was read: while it
    // stays the same, every stamp read since is still current.
    static uint64_t Moves() { return _moves; }

    // Told of every local position change of a transform that asks for it: the UI takes
    // such outside moves of its rectangles into their layout.
    using MoveWatcher = void (*)(Transform& moved);
    static void SetMoveWatcher(MoveWatcher watcher) { _moveWatcher = watcher; }
    void WatchMoves(bool on) { _watched = on; }

private:
    friend class GameObject;
    void MarkDirty();
    void Recompute() const;
    void Moved() {
        if (_watched && _moveWatcher) _moveWatcher(*this);
    }

    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    mutable glm::mat4 _world{1.0f};
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool _dirty = true;
    bool _watched = false;
    uint64_t _changeStamp = 1;
    static inline uint64_t _moves = 0;
    static inline MoveWatcher _moveWatcher = nullptr;
};

} // namespace engine
