#pragma once
// Base of every collider. A collider with no rigid body on its object or above is static
// (moving its transform moves it); one under a body moves with that body. Colliders follow
// their transform's scale live; a trigger reports overlaps instead of colliding.
#include "engine/core/Behaviour.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class Rigidbody;
struct PhysicsColliderEntry;

// How a collider takes part in the navmesh bake: walkable geometry gives floors where
// slope and headroom allow and walls where they do not; not-walkable geometry only blocks.
enum class NavArea { None = 0, Walkable = 1, NotWalkable = 2 };

class Collider : public Behaviour {
public:
    // It has no frame calls of its own.
    Collider() { SkipFrameCalls(); }
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    glm::vec3 Center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    NavArea GetNavArea() const { return _navArea; }
    void SetNavArea(NavArea area) { _navArea = area; }

    // The body this collider moves with, or null while it is static or out of the world.
    Rigidbody* AttachedRigidbody() const;
    // The nearest point of the collider to `point`; the point itself when it is inside.
    glm::vec3 ClosestPoint(const glm::vec3& point) const;

    // The geometry at the transform's current scale, and where it sits in the world.
    virtual ColliderShape Shape() const = 0;
    ShapePose Pose() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Subclasses call this when one of their dimensions changes.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    bool _isTrigger = false;
    glm::vec3 _center{0.0f};
    NavArea _navArea = NavArea::None;
    PhysicsColliderEntry* _entry = nullptr;
};

} // namespace engine
