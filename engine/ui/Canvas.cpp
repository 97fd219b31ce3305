/*
 * Tracks the enabled canvases, finds which of them are roots, and fits screen-space roots to the
 * screen. OnEnable and OnDisable keep the shared list that RootCanvases filters, while the root
 * checks climb the parents through a cache held by each canvas. Layout changes only raise flags on
 * the canvases above the changed object; FitScreen then sets the scale factor first, because the
 * rectangle's size is derived from it.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectEnum.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
const auto regMode = ReflectEnum<Canvas::RenderMode>("Canvas.RenderMode")
                         .Value("ScreenSpace", Canvas::RenderMode::ScreenSpace)
                         .Value("WorldSpace", Canvas::RenderMode::WorldSpace);

struct CanvasState {
    std::vector<Ref<Canvas>> enabled;
    uint64_t nextOrder = 0;
};

CanvasState& S() {
    static CanvasState state;
    return state;
}

// Only the list is emptied; nextOrder keeps counting, so canvases enabled after a reset still get
// higher orders than earlier ones.
const int resetHook = Runtime::AddHook(FramePhase::Reset, [] { S().enabled.clear(); });

// Far enough in front of any screen-space element.
constexpr float kScreenRayStart = -100000.0f;
} // namespace

const bool Canvas::_registered = (Reflect<Canvas>("Canvas")
                                      .Base<Behaviour>()
                                      .Field("renderMode", &Canvas::_renderMode)
                                      .Field("sortingOrder", &Canvas::_sortingOrder)
                                      .Field("eventCamera", &Canvas::_eventCamera),
                                  true);

glm::vec2 Canvas::ScreenSize() {
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

std::vector<Canvas*> Canvas::RootCanvases() {
    // Drops references whose canvas is gone, as the loop below uses each one without a null check.
    std::erase_if(S().enabled, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Canvas*> out;
    for (auto& ref : S().enabled) {
        Canvas* c = ref.Get();
        if (c->IsActiveAndEnabled() && c->IsRoot()) out.push_back(c);
    }
    return out;
}

// A null root counts as screen space. There one world unit is one pixel, so the ray runs straight
// along +z: the point (100, 200) starts at (100, 200, -100000). On false, origin and direction are
// left untouched.
bool Canvas::ScreenRay(const Canvas* root, glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) {
    if (!root || root->_renderMode == RenderMode::ScreenSpace) {
        origin = {screen.x, screen.y, kScreenRayStart};
        direction = {0.0f, 0.0f, 1.0f};
        return true;
    }
    Camera* camera = root->EventCamera();
    if (!camera) return false;
    Ray ray = camera->ScreenPointToRay(screen);
    origin = ray.origin;
    direction = ray.direction;
    return true;
}

Camera* Canvas::EventCamera() const { return _eventCamera ? _eventCamera.Get() : Camera::Main(); }

void Canvas::SetEventCamera(Camera* camera) { _eventCamera = camera; }

// Floored at 0.0001 because FitScreen divides by it; zero, negative and NaN scales all fail the
// comparison and take the floor.
void Canvas::SetScaleFactor(float scale) { _scaleFactor = scale > 1e-4f ? scale : 1e-4f; }

// Each depth has one slot, refilled when the ancestor's id or structure version differs, so a move
// to another parent is noticed too. A call for a greater depth may grow _above and invalidate the
// returned reference, so callers finish with one level before asking for the next.
const std::vector<const Canvas*>& Canvas::CanvasesAbove(const GameObject* ancestor, size_t depth) const {
    if (depth >= _above.size()) _above.resize(depth + 1);
    Above& a = _above[depth];
    if (a.object == ancestor->Id() && a.structure == ancestor->StructureVersion()) return a.canvases;
    a.object = ancestor->Id();
    a.structure = ancestor->StructureVersion();
    a.canvases.clear();
    for (const auto& c : ancestor->Components())
        if (auto* canvas = dynamic_cast<const Canvas*>(c.get())) a.canvases.push_back(canvas);
    return a.canvases;
}

bool Canvas::IsRoot() const {
    size_t depth = 0;
    for (GameObject* o = _gameObject->Parent(); o; o = o->Parent(), ++depth)
        for (const Canvas* c : CanvasesAbove(o, depth))
            if (c->Enabled()) return false;
    return true;
}

Canvas* Canvas::RootCanvas() { return const_cast<Canvas*>(std::as_const(*this).RootCanvas()); }

// The climb goes on past the first match, so the topmost enabled canvas wins; with none above, the
// canvas is its own root.
const Canvas* Canvas::RootCanvas() const {
    const Canvas* root = this;
    size_t depth = 0;
    for (GameObject* o = _gameObject->Parent(); o; o = o->Parent(), ++depth)
        for (const Canvas* c : CanvasesAbove(o, depth))
            if (c->Enabled()) root = c;
    return root;
}

RectTransform* Canvas::GetRectTransform() const { return RectTransform::Of(_gameObject); }

void Canvas::FitScreen() {
    if (_renderMode != RenderMode::ScreenSpace || !IsRoot()) return;
    glm::vec2 screen = ScreenSize();
    if (_scalerAt != GameObject::Revision()) {
        _scalerAt = GameObject::Revision();
        _scaler = GetComponent<CanvasScaler>();
    }
    // Without an enabled scaler the scale factor keeps its last value.
    if (CanvasScaler* scaler = _scaler.Get(); scaler && scaler->Enabled())
        SetScaleFactor(scaler->ScaleFor(screen));
    Transform* t = _gameObject->GetTransform();
    glm::vec3 scale{_scaleFactor, _scaleFactor, 1.0f};
    if (t->LocalScale() != scale) t->SetLocalScale(scale);
    if (t->LocalRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
        t->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    RectTransform* rt = GetRectTransform();
    // For a 1080 by 1920 screen at scale 2 the size is 540 by 960 units, centred at pixel (540,
    // 960). The rectangle is written only on a difference, since setting it marks the layout dirty
    // and a steady screen would otherwise lay out again every pass.
    glm::vec2 size = screen / _scaleFactor;
    if (rt->SizeDelta() != size || rt->AnchoredPosition() != screen * 0.5f || rt->Pivot() != glm::vec2(0.5f))
        rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, screen * 0.5f, size);
}

// Flags canvases all the way up instead of stopping at the nearest, disabled ones included; a null
// object flags nothing.
void Canvas::MarkLayoutDirty(const GameObject* object) {
    for (const GameObject* o = object; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (auto* canvas = dynamic_cast<Canvas*>(c.get())) canvas->_layoutDirty = true;
}

void Canvas::Awake() { GetRectTransform(); }

void Canvas::OnEnable() {
    UiSystem::InstallFrameSteps();
    // Counts from 1, leaving 0 for a canvas never enabled. Enabling again gives a new order and a
    // place at the end of the list.
    _enableOrder = ++S().nextOrder;
    S().enabled.push_back(this);
}

void Canvas::OnDisable() {
    std::erase_if(S().enabled, [this](const Ref<Canvas>& c) { return !c || c.Get() == this; });
}

} // namespace engine
