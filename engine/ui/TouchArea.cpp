/*
 * Works out, every frame, the local size at which a control covers a thumb-sized square on screen,
 * and sizes its rectangle to that. Fit looks up the rectangle and its canvases, takes a snapshot
 * of what it reads, and stops if nothing differs from the last settled pass. Otherwise it projects
 * the rectangle's centre to the screen, puts a square round it, maps the corners back to local
 * space and makes the rectangle reach them.
 */
#include "engine/ui/TouchArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace engine {

namespace {

const auto reg = Reflect<TouchArea>("TouchArea").Base<Behaviour>();

// The canvas that places this rectangle on screen: the nearest one at or above it.
Canvas* CanvasOf(GameObject* o) {
    for (; o; o = o->GetTransform()->Parent() ? o->GetTransform()->Parent()->GetGameObject() : nullptr)
        if (Canvas* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

} // namespace

// On a screen 624 px wide, half the 1248 px reference, the side is 70 px.
float TouchArea::MinimumSide() {
    return ReferenceSide * static_cast<float>(Screen::Width()) / static_cast<float>(Screen::ReferenceWidth);
}

void TouchArea::Start() { Fit(); }

void TouchArea::LateUpdate() { Fit(); }

void TouchArea::Fit() {
    if (_foundAt != GameObject::Revision()) {
        _foundAt = GameObject::Revision();
        _rectTransform = RectTransform::Find(GetGameObject());
        _canvas = CanvasOf(GetGameObject());
        _rootCanvas = _canvas ? _canvas->RootCanvas() : nullptr;
    }
    RectTransform* rt = _rectTransform.Get();
    Canvas* canvas = _canvas.Get();
    const Canvas* root = _rootCanvas.Get();
    if (!rt || !canvas || !root) return;
    // Taken once, before the first resize. Read again later it would be a grown size, and the
    // control could not return to its own size when the view comes nearer.
    if (!_based) {
        _baseSize = rt->SizeDelta();
        _based = true;
    }
    const Transform* t = GetTransform();
    const bool flat = canvas->GetRenderMode() == Canvas::RenderMode::ScreenSpace;
    Camera* eye = flat ? nullptr : (canvas->EventCamera() ? canvas->EventCamera() : Camera::Main());
    Inputs now;
    now.rect = rt;
    now.canvas = canvas;
    now.root = root;
    now.canvasMode = static_cast<int>(canvas->GetRenderMode());
    now.rootMode = static_cast<int>(root->GetRenderMode());
    now.eye = eye;
    now.eyeView = eye ? eye->ViewRevision() : 0;
    if (root->GetRenderMode() != Canvas::RenderMode::ScreenSpace) {
        now.rayCamera = root->EventCamera();
        now.rayView = now.rayCamera ? now.rayCamera->ViewRevision() : 0;
    }
    now.placement = t->ChangeStamp();
    now.screenWidth = Screen::Width();
    now.screenHeight = Screen::Height();
    now.sizeDelta = rt->SizeDelta();
    const Rect& r = rt->GetRect();
    now.rect4 = {r.x, r.y, r.width, r.height};
    // Every frame asks; most frames nothing it reads has changed.
    if (_settled && now == _seen) return;
    _seen = now;
    _settled = true;

    const glm::vec2 centre = r.Center();
    const glm::vec3 world = t->TransformPoint({centre, 0.0f});
    glm::vec2 middle{world.x, world.y};
    if (!flat) {
        // This exit and the next leave _settled true, so nothing is retried until an input such as
        // the camera or its view changes.
        if (!eye) return;
        const glm::vec3 p = eye->WorldToScreenPoint(world);
        if (!(p.z > 0.0f)) return; // behind the eye
        middle = {p.x, p.y};
    }
    // The rectangle must hold the thumb's square around its middle: a slanted or far control
    // grows most along the side that the view shortens.
    const float half = MinimumSide() * 0.5f + 1.0f;
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    glm::vec2 screen[4], local[4];
    for (int i = 0; i < 4; ++i)
        screen[i] = middle + corners[i] * half;
    if (!rt->ScreenPointsToLocal(screen, local)) return;
    // The farthest corner from the centre on each axis; doubled, it gives a size that covers the
    // square on both sides.
    glm::vec2 reach{0.0f};
    for (const glm::vec2& l : local)
        reach = glm::max(reach, glm::abs(l - centre));
    if (!std::isfinite(reach.x) || !std::isfinite(reach.y)) return;
    const glm::vec2 size = glm::max(_baseSize, reach * 2.0f);
    if (std::abs(size.x - rt->SizeDelta().x) > 0.01f || std::abs(size.y - rt->SizeDelta().y) > 0.01f) {
        rt->SetSizeDelta(size);
        // A resize can move the centre when the pivot lies elsewhere, so the next frame checks
        // again; the 0.01 tolerance lets that come to an end.
        _settled = false;
    }
}

} // namespace engine
