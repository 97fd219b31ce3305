#pragma once
// A button that raises its click event when a finger goes down on it during play; handlers
// subscribe to it. It neither answers the finger up nor marks a button as held.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Event.h"
#include "engine/ui/IPointerDownHandler.h"

namespace Holvane {

class CustomButton : public HVBehaviour, public engine::IPointerDownHandler {
public:
    engine::Event<> OnClick;

    void OnPointerDown(engine::PointerEventData& eventData) override;
};

} // namespace Holvane
