#pragma once
// A selectable that raises its click event when tapped while interactable.
#include "engine/core/Event.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<>& OnClick() { return _onClick; }
    // As if tapped: raises the click when interactable.
    void Press();

    void OnPointerClick(PointerEventData& eventData) override;

private:
    Event<> _onClick;
};

} // namespace engine
