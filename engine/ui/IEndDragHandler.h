#pragma once
namespace engine {

struct PointerEventData;

// The dragging pointer came up.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

} // namespace engine
