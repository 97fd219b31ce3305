#pragma once
namespace engine {

struct PointerEventData;

// The pointer came over the object (or one of its children).
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

} // namespace engine
