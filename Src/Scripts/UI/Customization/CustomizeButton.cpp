/*
 * Shows one skin entry as a button and reports taps on it. A SetButton overload fills in the
 * picture and the link, SetState paints the state, and a tap raises OnClicked with the button
 * itself. The button never changes its state on a tap: that decision, and any saving, is left to
 * whoever listens.
 */
#include "Src/Scripts/UI/Customization/CustomizeButton.h"

#include "engine/core/ReflectEnum.h"
#include "engine/core/Registry.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprite.h"

namespace Holvane {

namespace {
// These names let level data and tools refer to the enum values used by the button's _currentState
// and type fields.
const auto regState = engine::ReflectEnum<ButtonState>("ButtonState")
                          .Value("Locked", ButtonState::Locked)
                          .Value("Unlocked", ButtonState::Unlocked)
                          .Value("Selected", ButtonState::Selected);
const auto regType = engine::ReflectEnum<ButtonType>("ButtonType")
                         .Value("Color", ButtonType::Color)
                         .Value("Special", ButtonType::Special);
} // namespace

// A struct instead of a file-local constant, because the button names it as a friend and most of
// the registered fields are private.
struct CustomizeButtonReflection {
    static inline const auto reg = engine::Reflect<CustomizeButton>("CustomizeButton")
                                       .Base<HVBehaviour>()
                                       .Field("_display", &CustomizeButton::_display)
                                       .Field("_unlockStateElement", &CustomizeButton::_unlockStateElement)
                                       .Field("_rewardedIcone", &CustomizeButton::_rewardedIcone)
                                       .Field("_lockedColor", &CustomizeButton::_lockedColor)
                                       .Field("_unlockedColor", &CustomizeButton::_unlockedColor)
                                       .Field("_selectedColor", &CustomizeButton::_selectedColor)
                                       .Field("_skinMat", &CustomizeButton::_skinMat)
                                       .Field("_linkedObject", &CustomizeButton::_linkedObject)
                                       .Field("_currentState", &CustomizeButton::_currentState)
                                       .Field("type", &CustomizeButton::type)
                                       .Method("Tap", &CustomizeButton::Tap);
};

void CustomizeButton::OnCreated() {
    // Without a UI button on the same object nothing is bound here, and Tap must be called in
    // another way.
    if (auto* button = GetComponent<engine::Button>()) button->OnClick().AddListener(this, [this] { Tap(); });
}

// A button without a material or template stays silent, so listeners can count on at least one
// link being set.
void CustomizeButton::Tap() {
    if ((_skinMat || _linkedObject) && OnClicked.Count() > 0) OnClicked.Raise(this);
}

// Changes only this button's look and stored state. It neither saves nor deselects other buttons,
// so the caller must keep the selection unique.
void CustomizeButton::SetState(ButtonState state) {
    // Hidden for every state first; only Locked shows it again, so no other case has to clear it.
    if (_rewardedIcone) _rewardedIcone->SetActive(false);
    engine::UiImage* element = _unlockStateElement.Get();
    switch (state) {
    case ButtonState::Selected:
        if (element) element->SetColor(_selectedColor);
        break;
    case ButtonState::Unlocked:
        if (element) element->SetColor(_unlockedColor);
        break;
    case ButtonState::Locked:
        if (_rewardedIcone) _rewardedIcone->SetActive(true);
        if (element) element->SetColor(_lockedColor);
        break;
    }
    // Stored even when the image or icon is missing, so the logic works without the visuals.
    _currentState = state;
}

// For plain colours: the picture is tinted and its sprite is left alone. The state is not touched
// by any of the overloads, so SetState has to be called separately.
void CustomizeButton::SetButton(const engine::Color& color, MaterialRef material) {
    if (engine::UiImage* display = _display.Get()) display->SetColor(color);
    _skinMat = std::move(material);
}

void CustomizeButton::SetButton(SpriteRef sprite, MaterialRef material) {
    if (engine::UiImage* display = _display.Get()) display->SetSprite(std::move(sprite));
    _skinMat = std::move(material);
}

// For pointers: fills the template link and leaves the material as it was.
void CustomizeButton::SetButton(SpriteRef sprite, TemplateRef linked) {
    if (engine::UiImage* display = _display.Get()) display->SetSprite(std::move(sprite));
    _linkedObject = std::move(linked);
}

} // namespace Holvane
