/*
 * Turns a pointer click into a run of the click list; clicks go through Press, so taps and direct
 * calls share one interactable check.
 */
#include "engine/ui/Button.h"

#include "engine/core/Registry.h"

namespace engine {

const bool Button::_registered = (Reflect<Button>("Button")
                                      .Base<Selectable>()
                                      .Field("onClick", &Button::_onClick)
                                      .Method("Press", &Button::Press),
                                  true);

void Button::Press() {
    if (IsInteractable()) _onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

} // namespace engine
