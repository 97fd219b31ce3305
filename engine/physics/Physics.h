#pragma once
// World settings and scene queries. Queries see transform changes made since the last step
// (the first query of a frame pushes them; SyncTransforms does it on demand).
#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace engine {

class Collider;

// Whether a query sees triggers: the world default, or a per-query override.
enum class QueryTriggers { UseGlobal, Ignore, Collide };

class Physics {
public:
    Physics() = delete;

    static constexpr uint32_t AllLayers = 0xffffffffu;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    // Directions shorter than this hit nothing; infinite rays stop at MaxRayDistance.
    static constexpr float MinDirection = 1e-5f;
    static constexpr float MaxRayDistance = 1e5f;

    static glm::vec3 Gravity();
    static void SetGravity(const glm::vec3& gravity);
    // World default for queries; true unless changed.
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // The layer collision matrix: every pair collides until told otherwise. Contacts and
    // triggers follow it; queries use their own layer masks.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    // Nearest hit along the ray.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, uint32_t layerMask = AllLayers,
                        QueryTriggers triggers = QueryTriggers::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = Infinity,
                        uint32_t layerMask = AllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = Infinity, uint32_t layerMask = AllLayers,
                                              QueryTriggers triggers = QueryTriggers::UseGlobal);

    // Colliders overlapping the sphere, in the order they entered the world (oldest first).
    static std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius,
                                                uint32_t layerMask = AllLayers,
                                                QueryTriggers triggers = QueryTriggers::UseGlobal);
    // The same order, capped: the first results.size() colliders; returns how many were written.
    static int OverlapSphereNonAlloc(const glm::vec3& centre, float radius, std::span<Ref<Collider>> results,
                                     uint32_t layerMask = AllLayers,
                                     QueryTriggers triggers = QueryTriggers::UseGlobal);

    static glm::vec3 ClosestPoint(const glm::vec3& point, const Collider& collider);
    static void SyncTransforms();

    // Back to the defaults (the runtime's reset does this).
    static void ResetSettings();

    // Whether the current settings let a query see a collider of this kind.
    static bool QuerySees(bool isTrigger, QueryTriggers triggers);
};

} // namespace engine
