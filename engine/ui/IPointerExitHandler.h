#pragma once
namespace engine {

struct PointerEventData;

// The pointer left the object and its children.
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

} // namespace engine
