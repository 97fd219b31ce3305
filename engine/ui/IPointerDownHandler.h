#pragma once
namespace engine {

struct PointerEventData;

// A pointer went down on the object; its up comes back here wherever it is.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

} // namespace engine
