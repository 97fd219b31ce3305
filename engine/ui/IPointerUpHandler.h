#pragma once
namespace engine {

struct PointerEventData;

// The pointer that went down on this object came up, wherever it is now.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

} // namespace engine
