#include "engine/ui/UiSystem.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/IUiRenderer.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <glm/mat4x4.hpp>

namespace engine {

namespace {

const int layoutHook = Runtime::AddHook(FramePhase::Constraints, [] { UiSystem::UpdateLayout(); });

bool On(const Component* c) {
    auto* b = dynamic_cast<const Behaviour*>(c);
    return !b || b->Enabled();
}

template <class F> void PostOrder(GameObject* o, F&& f) {
    if (!o->ActiveSelf()) return;
    for (size_t i = 0; i < o->ChildCount(); ++i)
        PostOrder(o->Child(i), f);
    f(o);
}

template <class F> void PreOrder(GameObject* o, F&& f) {
    if (!o->ActiveSelf()) return;
    f(o);
    for (size_t i = 0; i < o->ChildCount(); ++i)
        PreOrder(o->Child(i), f);
}

template <class T> std::vector<T*> Enabled(GameObject* o) {
    std::vector<T*> out;
    for (auto& c : o->Components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && On(c.get())) out.push_back(t);
    return out;
}

void Controllers(GameObject* o, int axis) {
    if (auto* rt = o->GetComponent<RectTransform>()) rt->Refresh();
    auto controllers = Enabled<ILayoutController>(o);
    for (int pass = 0; pass < 2; ++pass)
        for (auto* c : controllers) {
            if (c->ControlsOwnSize() != (pass == 0)) continue;
            if (axis == 0)
                c->SetLayoutHorizontal();
            else
                c->SetLayoutVertical();
        }
}

// --- drawing ------------------------------------------------------------------

struct Clip {
    glm::mat4 toLocal;
    Rect rect;
};

// Cuts a convex polygon (world positions) to the inside of one mask's rectangle.
std::vector<UiVertex> ClipPolygon(const std::vector<UiVertex>& in, const Clip& clip) {
    std::vector<UiVertex> poly = in;
    auto local = [&](const UiVertex& v) { return glm::vec2(clip.toLocal * glm::vec4(v.position, 1.0f)); };
    auto lerp = [](const UiVertex& a, const UiVertex& b, float t) {
        UiVertex v;
        v.position = a.position + (b.position - a.position) * t;
        v.uv = a.uv + (b.uv - a.uv) * t;
        v.color = Color::Lerp(a.color, b.color, t);
        return v;
    };
    for (int side = 0; side < 4 && !poly.empty(); ++side) {
        int axis = side % 2;
        bool upper = side >= 2;
        float bound = upper ? clip.rect.Max()[axis] : clip.rect.Min()[axis];
        auto inside = [&](float d) { return upper ? d <= bound : d >= bound; };
        std::vector<UiVertex> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            const UiVertex& a = poly[i];
            const UiVertex& b = poly[(i + 1) % poly.size()];
            float da = local(a)[axis], db = local(b)[axis];
            bool ia = inside(da), ib = inside(db);
            if (ia) out.push_back(a);
            if (ia != ib) out.push_back(lerp(a, b, (bound - da) / (db - da)));
        }
        poly = std::move(out);
    }
    return poly;
}

struct Builder {
    UiDrawList& list;
    std::vector<Clip> clips;

    bool Inside(const UiVertex& v) const {
        for (auto& c : clips) {
            glm::vec2 p = glm::vec2(c.toLocal * glm::vec4(v.position, 1.0f));
            if (!c.rect.Contains(p)) return false;
        }
        return true;
    }

    void Emit(const UiTexture* texture, const std::vector<UiVertex>& poly) {
        if (poly.size() < 3) return;
        if (list.commands.empty() || list.commands.back().texture != texture)
            list.commands.push_back({texture, static_cast<uint32_t>(list.mesh.indices.size()), 0});
        UiMesh& m = list.mesh;
        auto base = static_cast<uint32_t>(m.vertices.size());
        m.vertices.insert(m.vertices.end(), poly.begin(), poly.end());
        for (uint32_t i = 1; i + 1 < poly.size(); ++i)
            m.indices.insert(m.indices.end(), {base, base + i, base + i + 1});
        list.commands.back().indexCount += static_cast<uint32_t>(3 * (poly.size() - 2));
    }

    void Add(Graphic* g) {
        Color k = g->Multiplier();
        if (k.a <= 0.0f) return;
        const UiMesh& mesh = g->Mesh();
        if (mesh.Empty()) return;
        const glm::mat4& world = g->GetTransform()->LocalToWorld();
        auto place = [&](const UiVertex& v) {
            return UiVertex{glm::vec3(world * glm::vec4(v.position, 1.0f)),
                            v.uv,
                            {v.color.r * k.r, v.color.g * k.g, v.color.b * k.b, v.color.a * k.a}};
        };
        const UiTexture* texture = g->Texture();
        if (clips.empty()) {
            if (list.commands.empty() || list.commands.back().texture != texture)
                list.commands.push_back({texture, static_cast<uint32_t>(list.mesh.indices.size()), 0});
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
            tri.resize(3);
            for (int c = 0; c < 3; ++c)
                tri[c] = place(mesh.vertices[mesh.indices[i + c]]);
            if (!(Inside(tri[0]) && Inside(tri[1]) && Inside(tri[2])))
                for (auto& c : clips)
                    tri = ClipPolygon(tri, c);
            Emit(texture, tri);
        }
    }

    void Visit(GameObject* o) {
        if (!o->ActiveSelf()) return;
        Mask* mask = o->GetComponent<Mask>();
        bool clips = mask && mask->Enabled() && o->GetComponent<RectTransform>();
        for (auto* g : Enabled<Graphic>(o))
            if (!clips || mask->ShowMaskGraphic()) Add(g);
        if (clips)
            this->clips.push_back(
                {o->GetTransform()->WorldToLocal(), o->GetComponent<RectTransform>()->GetRect()});
        for (size_t i = 0; i < o->ChildCount(); ++i)
            Visit(o->Child(i));
        if (clips) this->clips.pop_back();
    }
};

} // namespace

void UiSystem::UpdateLayout() {
    for (Canvas* canvas : Canvas::RootCanvases())
        UpdateLayout(*canvas);
}

void UiSystem::UpdateLayout(Canvas& root) {
    root.FitScreen();
    GameObject* top = root.GetGameObject();
    PostOrder(top, [](GameObject* o) {
        for (auto* e : Enabled<ILayoutElement>(o))
            e->CalculateLayoutInputHorizontal();
    });
    PreOrder(top, [](GameObject* o) { Controllers(o, 0); });
    PostOrder(top, [](GameObject* o) {
        for (auto* e : Enabled<ILayoutElement>(o))
            e->CalculateLayoutInputVertical();
    });
    PreOrder(top, [](GameObject* o) { Controllers(o, 1); });
}

std::vector<Canvas*> UiSystem::DrawOrder() {
    std::vector<Canvas*> canvases = Canvas::RootCanvases();
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        bool sa = a->GetRenderMode() == RenderMode::ScreenSpace,
             sb = b->GetRenderMode() == RenderMode::ScreenSpace;
        if (sa != sb) return !sa;
        if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
        return a->EnableOrder() < b->EnableOrder();
    });
    return canvases;
}

void UiSystem::BuildDrawList(Canvas& root, UiDrawList& out) {
    out.Clear();
    out.canvas = &root;
    out.screenSpace = root.GetRenderMode() == RenderMode::ScreenSpace;
    out.screenSize = Canvas::ScreenSize();
    out.sortingOrder = root.SortingOrder();
    Builder builder{out, {}};
    builder.Visit(root.GetGameObject());
}

void UiSystem::Draw(IUiRenderer& renderer) {
    UpdateLayout();
    UiDrawList list;
    for (Canvas* canvas : DrawOrder()) {
        BuildDrawList(*canvas, list);
        renderer.DrawCanvas(list);
    }
}

} // namespace engine
