/*
 * Scrolls by changing the content's anchored position while the viewport stays put. A drag places
 * the content relative to where it began and leaves behind a velocity, which LateUpdate uses to
 * glide once the drag has ended. Both paths correct the position through ClampOffset, which
 * measures content and viewport in the viewport's local space. They finish in ReportIfMoved, so
 * listeners hear of a changed normalized position and not of each move. OnDrag does nothing unless
 * OnBeginDrag has succeeded first.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/ReflectEnum.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
const auto regMovement = ReflectEnum<ScrollRect::MovementType>("ScrollRect.MovementType")
                             .Value("Unrestricted", ScrollRect::MovementType::Unrestricted)
                             .Value("Clamped", ScrollRect::MovementType::Clamped);
const auto reg =
    Reflect<ScrollRect>("ScrollRect")
        .Base<Behaviour>()
        .Property(
            "content", [](const ScrollRect& s) { return Ref<RectTransform>(s.Content()); },
            [](ScrollRect& s, Ref<RectTransform> r) { s.SetContent(r.Get()); })
        .Property(
            "viewport", [](const ScrollRect& s) { return Ref<RectTransform>(s.ViewportSetting()); },
            [](ScrollRect& s, Ref<RectTransform> r) { s.SetViewport(r.Get()); })
        .Property("horizontal", &ScrollRect::Horizontal, &ScrollRect::SetHorizontal)
        .Property("vertical", &ScrollRect::Vertical, &ScrollRect::SetVertical)
        .Property("movementType", &ScrollRect::GetMovementType, &ScrollRect::SetMovementType)
        .Property("inertia", &ScrollRect::Inertia, &ScrollRect::SetInertia)
        .Property("decelerationRate", &ScrollRect::DecelerationRate, &ScrollRect::SetDecelerationRate);
} // namespace

RectTransform* ScrollRect::Viewport() const {
    return _viewport ? _viewport.Get() : RectTransform::Of(_gameObject);
}

bool ScrollRect::Bounds(Rect& content, Rect& view) const {
    RectTransform* c = _content.Get();
    RectTransform* v = Viewport();
    if (!c || !v) return false;
    view = v->GetRect();
    const Transform* vt = v->GetTransform();
    // The extremes start inverted so that the first corner replaces both. Taking all the corners
    // gives an upright box even when the content is rotated or scaled against the viewport.
    glm::vec2 lo{1e30f}, hi{-1e30f};
    for (const glm::vec3& corner : c->WorldCorners()) {
        glm::vec3 p = vt->InverseTransformPoint(corner);
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    content = Rect::MinMax(lo, hi);
    return true;
}

glm::vec2 ScrollRect::ClampOffset() const {
    Rect content, view;
    if (_movement != MovementType::Clamped || !Bounds(content, view)) return {0.0f, 0.0f};
    glm::vec2 offset{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        if (!_axes[axis]) continue;
        float cmin = content.Min()[axis], cmax = content.Max()[axis];
        float vmin = view.Min()[axis], vmax = view.Max()[axis];
        // Content that fits may rest anywhere inside the view. With a view of 0 to 100, content at
        // -10 to 40 is moved by 10.
        if (cmax - cmin <= vmax - vmin) {
            if (cmin < vmin)
                offset[axis] = vmin - cmin;
            else if (cmax > vmax)
                offset[axis] = vmax - cmax;
        } else {
            // Larger content must cover the view, so the tests turn round. With a view of 0 to
            // 100, content at 20 to 320 leaves a gap at the low end and is moved by -20.
            if (cmin > vmin)
                offset[axis] = vmin - cmin;
            else if (cmax < vmax)
                offset[axis] = vmax - cmax;
        }
    }
    return offset;
}

void ScrollRect::MoveContent(glm::vec2 delta) {
    RectTransform* c = _content.Get();
    if (!c || delta == glm::vec2(0.0f)) return;
    c->SetAnchoredPosition(c->AnchoredPosition() + delta);
}

glm::vec2 ScrollRect::NormalizedPosition() const {
    Rect content, view;
    glm::vec2 out{0.0f};
    if (!Bounds(content, view)) return out;
    for (int axis = 0; axis < 2; ++axis) {
        // Only the part that does not fit can be scrolled through. Content at -50 to 250 in a view
        // of 0 to 100 hides 200, which gives (0 + 50) / 200 = 0.25.
        float hidden = content.Size()[axis] - view.Size()[axis];
        if (hidden > 0.0f) out[axis] = (view.Min()[axis] - content.Min()[axis]) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
    Rect content, view;
    if (!Bounds(content, view)) return;
    glm::vec2 delta{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = content.Size()[axis] - view.Size()[axis];
        if (hidden <= 0.0f) continue;
        // The inverse of NormalizedPosition: 0.25 with 200 hidden puts the content's low edge 50
        // below the view's.
        float target = view.Min()[axis] - std::clamp(position[axis], 0.0f, 1.0f) * hidden;
        delta[axis] = target - content.Min()[axis];
    }
    MoveContent(delta);
    // A glide still running would carry the content away from the position just set.
    _velocity = {0.0f, 0.0f};
    ReportIfMoved();
}

void ScrollRect::SetVerticalNormalizedPosition(float position) {
    SetNormalizedPosition({NormalizedPosition().x, position});
}

void ScrollRect::ReportIfMoved() {
    glm::vec2 now = NormalizedPosition();
    if (now == _lastReported) return;
    // Stored before raising, so a listener that sets the same position again does not cause
    // another event.
    _lastReported = now;
    _onValueChanged.Raise(now);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* c = _content.Get();
    // From where the finger went down, so the list stays under it past the drag threshold.
    if (!c || !Viewport()->ScreenPointToLocal(eventData.pressPosition, _pointerStart)) return;
    _dragging = true;
    _velocity = {0.0f, 0.0f};
    _contentStart = c->AnchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* c = _content.Get();
    glm::vec2 local;
    if (!_dragging || !c || !Viewport()->ScreenPointToLocal(eventData.position, local)) return;
    glm::vec2 moved = local - _pointerStart;
    // The target is built from the start of the drag and not from the last frame. Movement lost to
    // clamping therefore does not add up, and the content meets the pointer again when it comes
    // back from beyond an edge.
    glm::vec2 target = _contentStart;
    for (int axis = 0; axis < 2; ++axis)
        if (_axes[axis]) target[axis] += moved[axis];
    glm::vec2 before = c->AnchoredPosition();
    c->SetAnchoredPosition(target);
    MoveContent(ClampOffset());
    float dt = Time::UnscaledDeltaTime();
    // Measured after clamping, so a drag held against an edge leaves no speed on that axis.
    if (dt > 0.0f) _velocity = (c->AnchoredPosition() - before) / dt;
    ReportIfMoved();
}

// The velocity of the last OnDrag is left in place for LateUpdate to glide on.
void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollRect::LateUpdate() {
    if (!_content) return;
    float dt = Time::UnscaledDeltaTime();
    if (!_dragging) {
        if (_inertia && dt > 0.0f) {
            MoveContent(_velocity * dt);
            // Raising the rate to the elapsed time makes the decay independent of the frame rate:
            // at 0.135, two half-second steps of about 0.367 leave the same share as one full
            // second.
            _velocity *= std::pow(_deceleration, dt);
            // The decay never reaches zero by itself, so a glide slower than one unit per second
            // on both axes is ended.
            if (std::abs(_velocity.x) < 1.0f && std::abs(_velocity.y) < 1.0f) _velocity = {0.0f, 0.0f};
        } else {
            _velocity = {0.0f, 0.0f};
        }
    }
    glm::vec2 offset = ClampOffset();
    if (offset != glm::vec2(0.0f)) {
        MoveContent(offset);
        // Only the axis that met an edge stops; the other keeps gliding.
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0.0f) _velocity[axis] = 0.0f;
    }
    ReportIfMoved();
}

} // namespace engine
