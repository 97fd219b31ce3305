#include "engine/ui/Button.h"

#include "engine/core/Registry.h"

namespace engine {

namespace {
const auto reg = Reflect<Button>("Button").Base<Selectable>().Method("Press", &Button::Press);
}

void Button::Press() {
    if (IsInteractable()) _onClick.Raise();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

} // namespace engine
