#pragma once
// A value between a minimum and a maximum (optionally whole numbers), shown by a fill
// and a handle whose anchors follow the value, and set by pressing or dragging.
#include "engine/core/Event.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/Selectable.h"

#include <glm/vec2.hpp>

namespace engine {

class RectTransform;

class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    bool WholeNumbers() const { return _wholeNumbers; }
    // Each re-clamps the value, which raises the change when that moves it.
    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetWholeNumbers(bool on);

    float Value() const { return _value; }
    // Clamped (and rounded for whole numbers); raises the change only when the value
    // really changes, also from code.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float value);
    Event<float>& OnValueChanged() { return _onValueChanged; }

    RectTransform* FillRect() const { return _fill.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* HandleRect() const { return _handle.Get(); }
    void SetHandleRect(RectTransform* rect);
    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction direction);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEnable() override;

private:
    float Clamp(float value) const;
    void Set(float value, bool notify);
    void UpdateVisuals();
    void DragTo(glm::vec2 screen);
    int Axis() const {
        return _direction == Direction::LeftToRight || _direction == Direction::RightToLeft ? 0 : 1;
    }
    bool Reversed() const {
        return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
    }

    float _min = 0.0f;
    float _max = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;
    Direction _direction = Direction::LeftToRight;
    Ref<RectTransform> _fill;
    Ref<RectTransform> _handle;
    float _grabOffset = 0.0f; // where on the handle it was grabbed, so it does not jump
    Event<float> _onValueChanged;
};

} // namespace engine
