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

float TouchArea::MinimumSide() { return static_cast<float>(Screen::Width()) * ScreenWidthFraction; }

void TouchArea::Start() { Fit(); }

void TouchArea::LateUpdate() { Fit(); }

void TouchArea::Fit() {
    RectTransform* rt = RectTransform::Find(GetGameObject());
    Canvas* canvas = CanvasOf(GetGameObject());
    if (!rt || !canvas) return;
    if (!_based) {
        _baseSize = rt->SizeDelta();
        _based = true;
    }
    const Transform* t = GetTransform();
    const glm::vec2 centre = rt->GetRect().Center();
    const glm::vec3 world = t->TransformPoint({centre, 0.0f});
    glm::vec2 middle{world.x, world.y};
    if (canvas->GetRenderMode() != Canvas::RenderMode::ScreenSpace) {
        Camera* eye = canvas->EventCamera() ? canvas->EventCamera() : Camera::Main();
        if (!eye) return;
        const glm::vec3 p = eye->WorldToScreenPoint(world);
        if (!(p.z > 0.0f)) return; // behind the eye
        middle = {p.x, p.y};
    }
    // The rectangle must hold the thumb's square around its middle: a slanted or far control
    // grows most along the side that the view shortens.
    const float half = MinimumSide() * 0.5f + 1.0f;
    glm::vec2 reach{0.0f};
    for (glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
        glm::vec2 local;
        if (!rt->ScreenPointToLocal(middle + corner * half, local)) return;
        reach = glm::max(reach, glm::abs(local - centre));
    }
    if (!std::isfinite(reach.x) || !std::isfinite(reach.y)) return;
    const glm::vec2 size = glm::max(_baseSize, reach * 2.0f);
    if (std::abs(size.x - rt->SizeDelta().x) > 0.01f || std::abs(size.y - rt->SizeDelta().y) > 0.01f)
        rt->SetSizeDelta(size);
}

} // namespace engine
