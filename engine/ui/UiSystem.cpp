/*
 * Lays out the root canvases and turns their trees into draw lists. Layout makes four walks per
 * canvas: inputs from the leaves up, then controllers from the root down, for widths and then for
 * heights. Drawing walks the tree once more with a stack of masks, moves each graphic's mesh into
 * world space, cuts it where a mask's edge crosses it and merges neighbours with the same texture
 * into one command. A canvas is laid out again only when it is marked dirty or the global revision
 * has moved.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <glm/mat4x4.hpp>

namespace engine {

namespace {

// The display draws the canvases through its backend, which knows nothing of the UI.
[[maybe_unused]] const bool kUiSource = (RenderBackend::SetUiSource(&UiSystem::Draw), true);

// Over the rect-transform tree; inactive objects and their children are skipped.
template <class F> void PostOrder(RectTransform* rt, F&& f) {
    // Children come before their parent, so an element that sizes itself from its children finds
    // their inputs ready.
    if (!rt->GetGameObject()->ActiveSelf()) return;
    for (const auto& child : rt->Node().Children())
        if (RectTransform* c = child.Get()) PostOrder(c, f);
    f(rt);
}

// The parent comes first, so children are placed in a rectangle that is already set.
template <class F> void PreOrder(RectTransform* rt, F&& f) {
    if (!rt->GetGameObject()->ActiveSelf()) return;
    f(rt);
    // By index: a controller may add children.
    for (size_t i = 0; i < rt->Node().Children().size(); ++i)
        if (RectTransform* c = rt->Node().Children()[i].Get()) PreOrder(c, f);
}

void Inputs(RectTransform* rt, int axis) {
    for (auto& e : rt->Node().Elements()) {
        if (!e.On()) continue;
        if (axis == 0)
            e.item->CalculateLayoutInputHorizontal();
        else
            e.item->CalculateLayoutInputVertical();
    }
}

void Controllers(RectTransform* rt, int axis) {
    rt->Refresh();
    // By index: a controller may add components, which rebuilds the node's lists.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < rt->Node().Controllers().size(); ++i) {
            // Copied, not referenced, because the call below may rebuild the list that holds it.
            auto entry = rt->Node().Controllers()[i];
            // The first round runs the controllers that set their own object's size, the second
            // all others, so a group arranges its children inside a settled size.
            if (!entry.On() || entry.item->ControlsOwnSize() != (pass == 0)) continue;
            if (axis == 0)
                entry.item->SetLayoutHorizontal();
            else
                entry.item->SetLayoutVertical();
        }
}

// --- drawing ------------------------------------------------------------------

struct Clip {
    // Takes world positions into the mask's space, where its edges line up with the axes even if
    // the mask is rotated.
    glm::mat4 toLocal;
    Rect rect;
};

// Cuts a convex polygon (world positions) to the inside of one mask's rectangle.
std::vector<UiVertex> ClipPolygon(const std::vector<UiVertex>& in, const Clip& clip) {
    // The local position is carried and interpolated along with the vertex, so the matrix is
    // applied once per input corner.
    struct Point {
        UiVertex v;
        glm::vec2 local;
    };
    std::vector<Point> poly;
    for (const UiVertex& v : in)
        poly.push_back({v, glm::vec2(clip.toLocal * glm::vec4(v.position, 1.0f))});
    auto lerp = [](const Point& a, const Point& b, float t) {
        Point p;
        p.v.position = a.v.position + (b.v.position - a.v.position) * t;
        p.v.uv = a.v.uv + (b.v.uv - a.v.uv) * t;
        p.v.color = Color::Lerp(a.v.color, b.v.color, t);
        p.local = a.local + (b.local - a.local) * t;
        return p;
    };
    std::vector<Point> out;
    // Cuts by one edge at a time: min x, min y, max x, max y. Each round feeds the next, and a
    // polygon that is fully cut away ends the loop and returns empty.
    for (int side = 0; side < 4 && !poly.empty(); ++side) {
        int axis = side % 2;
        bool upper = side >= 2;
        float bound = upper ? clip.rect.Max()[axis] : clip.rect.Min()[axis];
        auto inside = [&](float d) { return upper ? d <= bound : d >= bound; };
        out.clear();
        for (size_t i = 0; i < poly.size(); ++i) {
            const Point& a = poly[i];
            // The modulo closes the outline from the last corner to the first.
            const Point& b = poly[(i + 1) % poly.size()];
            float da = a.local[axis], db = b.local[axis];
            bool ia = inside(da), ib = inside(db);
            if (ia) out.push_back(a);
            // With the bound at 10, a at 4 and b at 16, t is 6 / 12 = 0.5. One end is inside and
            // the other outside, so da and db differ and the divisor is not zero.
            if (ia != ib) out.push_back(lerp(a, b, (bound - da) / (db - da)));
        }
        poly.swap(out);
    }
    std::vector<UiVertex> result;
    result.reserve(poly.size());
    for (const Point& p : poly)
        result.push_back(p.v);
    return result;
}

// Appends one canvas's geometry to the list. The clips are the enabled masks above the node being
// visited, outermost first, and a point must lie inside all of them.
struct Builder {
    UiDrawList& list;
    float pixelScale;
    std::vector<Clip> clips;

    bool Inside(const UiVertex& v) const {
        for (auto& c : clips) {
            glm::vec2 p = glm::vec2(c.toLocal * glm::vec4(v.position, 1.0f));
            if (!c.rect.Contains(p)) return false;
        }
        return true;
    }

    void Emit(const UiTexture* texture, const std::vector<UiVertex>& poly) {
        // Clipping may leave nothing, or less than a triangle.
        if (poly.size() < 3) return;
        // Only a run of neighbours with the same texture shares a command; merging across a
        // different texture would change what is painted on top.
        if (list.commands.empty() || list.commands.back().texture != texture)
            list.commands.push_back({texture, static_cast<uint32_t>(list.mesh.indices.size()), 0});
        UiMesh& m = list.mesh;
        auto base = static_cast<uint32_t>(m.vertices.size());
        m.vertices.insert(m.vertices.end(), poly.begin(), poly.end());
        // A fan around the first corner, which is right because the polygon is convex: 5 corners
        // give (0,1,2), (0,2,3), (0,3,4), so 9 indices.
        for (uint32_t i = 1; i + 1 < poly.size(); ++i)
            m.indices.insert(m.indices.end(), {base, base + i, base + i + 1});
        list.commands.back().indexCount += static_cast<uint32_t>(3 * (poly.size() - 2));
    }

    enum class Cover { Inside, Outside, Across };

    // Where the geometry's bounds fall against every mask.
    Cover Classify(const UiMesh& mesh, const glm::mat4& world) const {
        // Reads the first vertex without a check, so the mesh must have one; Add leaves earlier
        // when the mesh is empty.
        glm::vec2 lo{mesh.vertices[0].position}, hi = lo;
        for (const UiVertex& v : mesh.vertices) {
            lo = glm::min(lo, glm::vec2(v.position));
            hi = glm::max(hi, glm::vec2(v.position));
        }
        const glm::vec4 corners[4] = {
            {lo.x, lo.y, 0, 1}, {lo.x, hi.y, 0, 1}, {hi.x, hi.y, 0, 1}, {hi.x, lo.y, 0, 1}};
        Cover cover = Cover::Inside;
        for (const Clip& c : clips) {
            // Starts inside out, so the first corner sets both ends.
            glm::vec2 clo{1e30f}, chi{-1e30f};
            for (const glm::vec4& corner : corners) {
                glm::vec2 p{c.toLocal * (world * corner)};
                clo = glm::min(clo, p);
                chi = glm::max(chi, p);
            }
            // Missing a single mask is enough, since the visible area is what all masks have in
            // common.
            if (chi.x < c.rect.x || chi.y < c.rect.y || clo.x > c.rect.Max().x || clo.y > c.rect.Max().y)
                return Cover::Outside;
            // No early return here: a later mask may still prove the mesh to be outside.
            if (!c.rect.Contains(clo) || !c.rect.Contains(chi)) cover = Cover::Across;
        }
        return cover;
    }

    void Add(Graphic* g) {
        Color k = g->Multiplier();
        // Fully transparent graphics leave before their mesh is asked for.
        if (k.a <= 0.0f) return;
        const UiMesh& mesh = g->Mesh(pixelScale);
        if (mesh.Empty()) return;
        const glm::mat4& world = g->GetTransform()->LocalToWorld();
        Cover cover = clips.empty() ? Cover::Inside : Classify(mesh, world);
        if (cover == Cover::Outside) return; // scrolled out of its viewport
        auto place = [&](const UiVertex& v) {
            return UiVertex{glm::vec3(world * glm::vec4(v.position, 1.0f)),
                            v.uv,
                            {v.color.r * k.r, v.color.g * k.g, v.color.b * k.b, v.color.a * k.a}};
        };
        const UiTexture* texture = g->Texture();
        // The common case, copied whole: vertices stay shared between triangles and no cutting is
        // done.
        if (cover == Cover::Inside) {
            if (list.commands.empty() || list.commands.back().texture != texture)
                list.commands.push_back({texture, static_cast<uint32_t>(list.mesh.indices.size()), 0});
            // Mesh indices start at 0, so they are shifted past what the list already holds: with
            // 8 vertices there, index 2 becomes 10.
            auto base = static_cast<uint32_t>(list.mesh.vertices.size());
            for (const UiVertex& v : mesh.vertices)
                list.mesh.vertices.push_back(place(v));
            for (uint32_t i : mesh.indices)
                list.mesh.indices.push_back(base + i);
            list.commands.back().indexCount += static_cast<uint32_t>(mesh.indices.size());
            return;
        }
        std::vector<UiVertex> tri(3);
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            // The cut of the previous triangle may have left more or fewer corners.
            tri.resize(3);
            for (int c = 0; c < 3; ++c)
                tri[c] = place(mesh.vertices[mesh.indices[i + c]]);
            // Masks are convex, so three corners inside mean the whole triangle is inside.
            // Otherwise each mask cuts what the one before it left.
            if (!(Inside(tri[0]) && Inside(tri[1]) && Inside(tri[2])))
                for (auto& c : clips)
                    tri = ClipPolygon(tri, c);
            Emit(texture, tri);
        }
    }

    void Visit(RectTransform* rt) {
        GameObject* o = rt->GetGameObject();
        if (!o->ActiveSelf()) return;
        const UiNode& node = rt->Node();
        Mask* mask = node.GetMask();
        bool clips = mask && mask->Enabled();
        // A mask that hides its graphic hides all graphics of its object, yet still clips the
        // children.
        for (Graphic* g : node.Graphics())
            if (g->Enabled() && (!clips || mask->ShowMaskGraphic())) Add(g);
        // Pushed after the object's own graphics and popped after its children, so neither these
        // graphics nor later siblings are cut by it.
        if (clips) this->clips.push_back({o->GetTransform()->WorldToLocal(), rt->GetRect()});
        for (const auto& child : node.Children())
            if (RectTransform* c = child.Get()) Visit(c);
        if (clips) this->clips.pop_back();
    }
};

} // namespace

void UiSystem::InstallFrameSteps() {
    // The static runs the lambda at the first call only; repeated calls add no second hook.
    static const bool installed = [] {
        Runtime::AddHook(FramePhase::Events, [] { EventSystem::Process(); });
        Runtime::AddHook(FramePhase::Constraints, [] { UpdateLayout(); });
        return true;
    }();
    (void)installed;
}

void UiSystem::UpdateLayout() {
    // Read once, so all canvases are compared with the same value and a revision raised while
    // laying out one of them counts at the next call.
    const uint64_t revision = GameObject::Revision();
    for (Canvas* canvas : Canvas::RootCanvases()) {
        // A new screen size reaches the root rectangle here, which marks the tree.
        canvas->FitScreen();
        if (canvas->_layoutDirty || canvas->_laidOutAt != revision) UpdateLayout(*canvas);
    }
}

void UiSystem::UpdateLayout(Canvas& root) {
    UiNode::Pass pass;
    root.FitScreen();
    // Marked before the walk: what this pass changes lays the tree out once more at the
    // next one, as a pass every frame would, until a pass changes nothing.
    root._layoutDirty = false;
    root._laidOutAt = GameObject::Revision();
    RectTransform* top = root.GetRectTransform();
    // Heights come last because they may depend on final widths, as with wrapped text.
    PostOrder(top, [](RectTransform* rt) { Inputs(rt, 0); });
    PreOrder(top, [](RectTransform* rt) { Controllers(rt, 0); });
    PostOrder(top, [](RectTransform* rt) { Inputs(rt, 1); });
    PreOrder(top, [](RectTransform* rt) { Controllers(rt, 1); });
}

// The reverse of the hit-test order: what is painted last should be hit first. Works on a copy, so
// the canvas registry keeps its own order.
std::vector<Canvas*> UiSystem::DrawOrder() {
    std::vector<Canvas*> canvases = Canvas::RootCanvases();
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        bool sa = a->GetRenderMode() == Canvas::RenderMode::ScreenSpace,
             sb = b->GetRenderMode() == Canvas::RenderMode::ScreenSpace;
        // True when a is the world-space one, which puts it underneath.
        if (sa != sb) return !sa;
        if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
        return a->EnableOrder() < b->EnableOrder();
    });
    return canvases;
}

void UiSystem::BuildDrawList(Canvas& root, UiDrawList& out) {
    UiNode::Pass pass;
    out.Clear();
    out.canvas = &root;
    out.screenSpace = root.GetRenderMode() == Canvas::RenderMode::ScreenSpace;
    out.screenSize = Canvas::ScreenSize();
    out.sortingOrder = root.SortingOrder();
    float scale = out.screenSpace ? root.ScaleFactor() : 1.0f;
    Builder builder{out, scale, {}};
    builder.Visit(root.GetRectTransform());
}

void UiSystem::Draw(IUiRenderer& renderer) {
    // Catches changes made since the layout step; canvases that are up to date are skipped.
    UpdateLayout();
    // Shared by all canvases and cleared for each one, so a renderer must take what it needs
    // before DrawCanvas returns.
    static UiDrawList list; // keeps its capacity from frame to frame
    for (Canvas* canvas : DrawOrder()) {
        BuildDrawList(*canvas, list);
        renderer.DrawCanvas(list);
    }
}

} // namespace engine
