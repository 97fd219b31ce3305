/*
 * Holds the global physics settings and passes scene queries to the current PhysicsWorld. The
 * settings live in one static object, so they can be set before a world exists. Queries do not
 * create a world: with none, raycasts and overlaps report nothing. Both first turn their trigger
 * choice into a plain bool, so the world need not know the global default.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <array>

namespace engine {

namespace {

struct Settings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    std::array<uint32_t, Layers::Count> ignored{}; // bit b of row a: a and b do not collide
};

Settings& S() {
    static Settings s;
    return s;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < Layers::Count; }

// Asks about a trigger on purpose: solid colliders are seen under every setting, so only this
// answer varies.
bool Hits(QueryTriggers triggers) { return Physics::QuerySees(true, triggers); }

} // namespace

glm::vec3 Physics::Gravity() { return S().gravity; }

void Physics::SetGravity(const glm::vec3& gravity) {
    // The reset hook restores the defaults, so it must be installed even if no world is ever made.
    // A running world picks up the new value at its next sync.
    PhysicsWorld::InstallHooks();
    S().gravity = gravity;
}

bool Physics::QueriesHitTriggers() { return S().queriesHitTriggers; }

void Physics::SetQueriesHitTriggers(bool hit) {
    PhysicsWorld::InstallHooks();
    S().queriesHitTriggers = hit;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Error("[Physics] layer pair " + std::to_string(a) + ", " + std::to_string(b) +
                   " is out of range");
        return;
    }
    PhysicsWorld::InstallHooks();
    auto& rows = S().ignored;
    if (ignore) {
        // Both rows are written to keep the matrix symmetric, so a lookup needs one row. For
        // layers 3 and 5, row 3 gains bit 5 (32) and row 5 gains bit 3 (8).
        rows[a] |= 1u << b;
        rows[b] |= 1u << a;
    } else {
        rows[a] &= ~(1u << b);
        rows[b] &= ~(1u << a);
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // Out-of-range layers count as colliding, without the error the setter logs.
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return S().ignored[a] & (1u << b);
}

bool Physics::QuerySees(bool isTrigger, QueryTriggers triggers) {
    if (!isTrigger) return true;
    if (triggers == QueryTriggers::UseGlobal) return S().queriesHitTriggers;
    return triggers == QueryTriggers::Collide;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggers triggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->Raycast(origin, direction, maxDistance, layerMask, Hits(triggers), &hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      uint32_t layerMask, QueryTriggers triggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->Raycast(origin, direction, maxDistance, layerMask, Hits(triggers), nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->RaycastAll(origin, direction, maxDistance, layerMask, Hits(triggers))
             : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& centre, float radius, uint32_t layerMask,
                                              QueryTriggers triggers) {
    std::vector<Collider*> out;
    if (PhysicsWorld* w = PhysicsWorld::Current())
        w->OverlapSphere(centre, radius, layerMask, Hits(triggers), out);
    return out;
}

int Physics::OverlapSphereNonAlloc(const glm::vec3& centre, float radius, std::span<Ref<Collider>> results,
                                   uint32_t layerMask, QueryTriggers triggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w || results.empty()) return 0;
    // Reused between calls so that the capped form allocates nothing once warm.
    static std::vector<Collider*> found;
    // The world appends to the list, so the last call's colliders must go first; clearing keeps
    // the capacity.
    found.clear();
    w->OverlapSphere(centre, radius, layerMask, Hits(triggers), found);
    // With five found and room for three, the first three are written and 3 is returned; in a
    // larger span the spare entries keep their old values.
    size_t n = std::min(found.size(), results.size());
    for (size_t i = 0; i < n; ++i)
        results[i] = Ref<Collider>(found[i]);
    return static_cast<int>(n);
}

glm::vec3 Physics::ClosestPoint(const glm::vec3& point, const Collider& collider) {
    return collider.ClosestPoint(point);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SyncTransforms();
}

// Replaces the whole object, so ignored layer pairs are forgotten too. The reset hook calls this
// after deleting the world.
void Physics::ResetSettings() { S() = Settings{}; }

} // namespace engine
