#pragma once
namespace engine {

struct PointerEventData;

// The dragging pointer moved; also in the frame the drag begins.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

} // namespace engine
