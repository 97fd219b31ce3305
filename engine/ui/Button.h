#pragma once
// A selectable that runs its click list when tapped while interactable: the calls set
// in level data, then the listeners added by code.
#include "engine/core/CallList.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    CallList& OnClick() { return _onClick; }
    // As if tapped: runs the click list when interactable.
    void Press();

    void OnPointerClick(PointerEventData& eventData) override;

private:
    static const bool _registered;
    CallList _onClick;
};

} // namespace engine
