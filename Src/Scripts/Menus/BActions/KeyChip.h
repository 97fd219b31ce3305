#pragma once
// A chip of the in-level screen that names a desktop key and what it does ("SPACE JUMP"): a
// finger on it holds the same button of the current controller as the key, until it lifts.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

#include <string>

namespace Holvane {

class KeyChip : public HVBehaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    // The button it holds, by its class: "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    // "BAction1" to "BAction4" or "BActionExtra".
    std::string control;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

protected:
    // A chip hidden while held lets its button go, as a lifted finger would.
    void OnDisable() override;

private:
    // The current controller's button of that class, shown; null when there is none.
    engine::GameObject* Target() const;
    void Let(engine::PointerEventData& eventData);

    engine::Ref<engine::GameObject> _held;
};

} // namespace Holvane
