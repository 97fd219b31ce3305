/*
 * Turns a screen point into one ray per root canvas and walks that canvas's rect-transform tree,
 * meeting each graphic's plane with the ray. Hits from all canvases go into one list, which is
 * sorted top-most first at the end. During the walk a counter records draw order and a stack holds
 * the masks above the current node. Raycast runs the same full search and keeps the first result.
 */
#include "engine/ui/UiRaycaster.h"

#include "engine/core/Transform.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace engine {

namespace {

struct Hit {
    RaycastResult result;
    bool screenSpace;
    uint64_t canvasOrder;
};

struct Walker {
    glm::vec3 origin, direction;
    glm::vec2 screen;
    Canvas* canvas;
    bool screenSpace;
    int depth = 0;
    std::vector<const RectTransform*> masks;
    std::vector<Hit>& hits;

    // The point is taken into each mask's own space, so a rotated or scaled mask still tests a
    // plain rectangle. With no masks the answer is true.
    bool InsideMasks(const glm::vec3& world) const {
        for (const RectTransform* m : masks) {
            glm::vec3 p = m->GetTransform()->InverseTransformPoint(world);
            if (!m->GetRect().Contains({p.x, p.y})) return false;
        }
        return true;
    }

    void Visit(RectTransform* rt) {
        GameObject* o = rt->GetGameObject();
        if (!o->ActiveSelf()) return;
        const UiNode& node = rt->Node();
        for (Graphic* g : node.Graphics()) {
            if (!g->Enabled()) continue;
            // Counted before the target test, so graphics that ignore rays still take a number and
            // the order matches drawing.
            int d = depth++;
            if (!g->RaycastTarget()) continue;
            const Transform* t = o->GetTransform();
            glm::vec3 normal = t->TransformDirection({0.0f, 0.0f, 1.0f});
            float denom = glm::dot(normal, direction);
            // The ray runs along the graphic's plane, and the division below would blow up.
            if (std::abs(denom) < 1e-8f) continue;
            // Ray against plane: from z -10 along +z to a graphic at z 0, this gives 10 / 1 = 10.
            // A negative result lies behind the origin.
            float distance = glm::dot(t->Position() - origin, normal) / denom;
            if (distance < 0.0f) continue;
            glm::vec3 world = origin + direction * distance;
            glm::vec3 local = t->InverseTransformPoint(world);
            if (!g->HitTest({local.x, local.y}) || !InsideMasks(world)) continue;
            RaycastResult r;
            r.gameObject = o;
            r.graphic = g;
            r.canvas = canvas;
            r.worldPosition = world;
            r.screenPosition = screen;
            r.distance = distance;
            r.depth = d;
            r.sortingOrder = canvas->SortingOrder();
            hits.push_back({r, screenSpace, canvas->EnableOrder()});
        }
        Mask* mask = node.GetMask();
        bool clips = mask && mask->Enabled();
        // Pushed after this object's own graphics were tested, so the mask cuts its descendants
        // and not itself; popped before any sibling is visited.
        if (clips) masks.push_back(rt);
        for (const auto& child : node.Children())
            if (RectTransform* c = child.Get()) Visit(c);
        if (clips) masks.pop_back();
    }
};

// Distance counts just between different world-space canvases; inside one canvas the later-drawn
// graphic wins.
bool Above(const Hit& a, const Hit& b) {
    if (a.screenSpace != b.screenSpace) return a.screenSpace;
    if (a.result.sortingOrder != b.result.sortingOrder) return a.result.sortingOrder > b.result.sortingOrder;
    if (a.result.canvas != b.result.canvas) {
        if (!a.screenSpace && a.result.distance != b.result.distance)
            return a.result.distance < b.result.distance;
        return a.canvasOrder > b.canvasOrder;
    }
    return a.result.depth > b.result.depth;
}

} // namespace

void UiRaycaster::RaycastAll(glm::vec2 screen, std::vector<RaycastResult>& results) {
    results.clear();
    UiNode::Pass pass;
    std::vector<Hit> hits;
    for (Canvas* canvas : Canvas::RootCanvases()) {
        Walker w{{}, {}, screen, canvas, canvas->GetRenderMode() == Canvas::RenderMode::ScreenSpace,
                 0,  {}, hits};
        if (!Canvas::ScreenRay(canvas, screen, w.origin, w.direction)) continue;
        // Unit length makes distances comparable between canvases.
        w.direction = glm::normalize(w.direction);
        w.Visit(canvas->GetRectTransform());
    }
    std::stable_sort(hits.begin(), hits.end(), Above);
    for (auto& h : hits)
        results.push_back(h.result);
}

RaycastResult UiRaycaster::Raycast(glm::vec2 screen) {
    std::vector<RaycastResult> results;
    RaycastAll(screen, results);
    return results.empty() ? RaycastResult{} : results.front();
}

} // namespace engine
