/*
 * Maps a value to anchors and pointer positions back to a value. Value changes pass through Set,
 * which clamps, stores, redraws and then raises the event if asked. Dragging takes the reverse
 * path: DragTo turns a screen point into a fraction of the track and hands it to
 * SetNormalizedValue. Axis and Reversed reduce the four directions to a component index and a
 * flip, so the rest of the code has no case for each direction.
 */
#include "engine/ui/Slider.h"

#include "engine/core/ReflectEnum.h"
#include "engine/core/Registry.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
const auto regDirection = ReflectEnum<Slider::Direction>("Slider.Direction")
                              .Value("LeftToRight", Slider::Direction::LeftToRight)
                              .Value("RightToLeft", Slider::Direction::RightToLeft)
                              .Value("BottomToTop", Slider::Direction::BottomToTop)
                              .Value("TopToBottom", Slider::Direction::TopToBottom);
// Writing the value property raises no event, while the SetValue method does.
const auto reg = Reflect<Slider>("Slider")
                     .Base<Selectable>()
                     .Property(
                         "fillRect", [](const Slider& s) { return Ref<RectTransform>(s.FillRect()); },
                         [](Slider& s, Ref<RectTransform> r) { s.SetFillRect(r.Get()); })
                     .Property(
                         "handleRect", [](const Slider& s) { return Ref<RectTransform>(s.HandleRect()); },
                         [](Slider& s, Ref<RectTransform> r) { s.SetHandleRect(r.Get()); })
                     .Property("direction", &Slider::GetDirection, &Slider::SetDirection)
                     .Property("minValue", &Slider::MinValue, &Slider::SetMinValue)
                     .Property("maxValue", &Slider::MaxValue, &Slider::SetMaxValue)
                     .Property("wholeNumbers", &Slider::WholeNumbers, &Slider::SetWholeNumbers)
                     .Property("value", &Slider::Value, &Slider::SetValueWithoutNotify)
                     .Method("SetValue", &Slider::SetValue);
} // namespace

float Slider::Clamp(float value) const {
    // std::clamp would let NaN through, and NaN never equals the stored value, so each Set would
    // count as a change.
    if (std::isnan(value)) value = _min;
    // std::clamp needs its bounds in order, and the maximum may be set below the minimum.
    float v = std::clamp(value, std::min(_min, _max), std::max(_min, _max));
    return _wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float value, bool notify) {
    float v = Clamp(value);
    if (v == _value) return;
    _value = v;
    // The anchors are updated before the event, so listeners see them matching the new value.
    UpdateVisuals();
    if (notify) _onValueChanged.Raise(v);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
    // Set returns early for an unchanged value, so the anchors are refreshed here in any case.
    UpdateVisuals();
}

void Slider::SetMinValue(float value) {
    _min = value;
    Set(_value, true);
    // The fraction can change while the value does not: 5 in 0 to 10 sits at 0.5, but with a
    // minimum of 4 it sits at 1/6.
    UpdateVisuals();
}
void Slider::SetMaxValue(float value) {
    _max = value;
    Set(_value, true);
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool on) {
    _wholeNumbers = on;
    Set(_value, true);
    UpdateVisuals();
}

// Also holds for a range that runs downwards: with minimum 10 and maximum 0, the value 7.5 gives
// 0.25.
float Slider::NormalizedValue() const { return _max == _min ? 0.0f : (_value - _min) / (_max - _min); }

void Slider::SetNormalizedValue(float value) {
    SetValue(_min + (_max - _min) * std::clamp(value, 0.0f, 1.0f));
}

void Slider::SetFillRect(RectTransform* rect) {
    _fill = rect;
    UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* rect) {
    _handle = rect;
    UpdateVisuals();
}
void Slider::SetDirection(Direction direction) {
    _direction = direction;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    int axis = Axis();
    float n = NormalizedValue();
    if (RectTransform* fill = _fill.Get()) {
        glm::vec2 lo = fill->AnchorMin(), hi = fill->AnchorMax();
        lo[axis] = Reversed() ? 1.0f - n : 0.0f;
        hi[axis] = Reversed() ? 1.0f : n;
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = _handle.Get()) {
        glm::vec2 lo = handle->AnchorMin(), hi = handle->AnchorMax();
        lo[axis] = hi[axis] = Reversed() ? 1.0f - n : n;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::DragTo(glm::vec2 screen) {
    // The track is the area the handle (or the fill) moves in.
    RectTransform* track = _handle ? _handle->ParentRect() : _fill ? _fill->ParentRect() : nullptr;
    if (!track) track = RectTransform::Of(_gameObject);
    glm::vec2 local;
    if (!track->ScreenPointToLocal(screen, local)) return;
    int axis = Axis();
    const Rect& r = track->GetRect();
    float length = r.Size()[axis];
    if (length <= 0.0f) return;
    // On a track from -100 to 100, a point at 50 with no grab offset gives 150 / 200 = 0.75, or
    // 0.25 when reversed.
    float n = std::clamp((local[axis] - _grabOffset - r.Min()[axis]) / length, 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (!IsInteractable()) return;
    // A press beside the handle centres it on the pointer, so an offset from an earlier grab must
    // not remain.
    _grabOffset = 0.0f;
    glm::vec2 local;
    RectTransform* handle = _handle.Get();
    if (handle && handle->ScreenPointToLocal(eventData.position, local) &&
        handle->GetRect().Contains(local)) {
        // Pressing the handle itself leaves the value alone. If it is held 6 units past its
        // centre, DragTo takes those 6 off each later position.
        _grabOffset = local[Axis()] - handle->GetRect().Center()[Axis()];
        return;
    }
    DragTo(eventData.position);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsInteractable()) DragTo(eventData.position);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

} // namespace engine
