#pragma once
// A viewport onto content larger than itself, moved by dragging, kept inside the
// viewport when clamped, and gliding on after a release when inertia is on.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/Rect.h"

#include <glm/vec2.hpp>

namespace engine {

class RectTransform;

class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Clamped };

    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    // Its own rectangle unless set.
    RectTransform* Viewport() const;
    RectTransform* ViewportSetting() const { return _viewport.Get(); }
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }
    bool Horizontal() const { return _axes[0]; }
    bool Vertical() const { return _axes[1]; }
    void SetHorizontal(bool on) { _axes[0] = on; }
    void SetVertical(bool on) { _axes[1] = on; }
    MovementType GetMovementType() const { return _movement; }
    void SetMovementType(MovementType type) { _movement = type; }
    bool Inertia() const { return _inertia; }
    void SetInertia(bool on) { _inertia = on; }
    // The share of the velocity left after one second.
    float DecelerationRate() const { return _deceleration; }
    void SetDecelerationRate(float rate) { _deceleration = rate; }
    glm::vec2 Velocity() const { return _velocity; }

    // 0 at the left or bottom end, 1 at the right or top end; 0 when nothing is hidden.
    glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float position);
    Event<glm::vec2>& OnValueChanged() { return _onValueChanged; }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void LateUpdate() override;

private:
    // The content's rectangle in the viewport's local space, and the viewport's own.
    bool Bounds(Rect& content, Rect& view) const;
    // How far the content must move to sit inside the viewport.
    glm::vec2 ClampOffset() const;
    void MoveContent(glm::vec2 delta);
    void ReportIfMoved();

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _axes[2] = {false, true};
    MovementType _movement = MovementType::Clamped;
    bool _inertia = true;
    float _deceleration = 0.135f;
    glm::vec2 _velocity{0.0f};
    bool _dragging = false;
    glm::vec2 _pointerStart{0.0f};
    glm::vec2 _contentStart{0.0f};
    glm::vec2 _lastReported{-1.0f};
    Event<glm::vec2> _onValueChanged;
};

} // namespace engine
