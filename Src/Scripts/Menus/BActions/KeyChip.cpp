/*
 * Passes finger events from a chip on to a button of the current controller. A finger down finds
 * the button by the control name, remembers it in _held, darkens the chip and forwards the event;
 * a finger up or hiding the chip ends in Let. The button is looked up only on the press, so the
 * finger up reaches the same one even if the player's controller has changed since.
 */
#include "Src/Scripts/Menus/BActions/KeyChip.h"

#include "Src/Scripts/Menus/BActions/BAction1.h"
#include "Src/Scripts/Menus/BActions/BAction2.h"
#include "Src/Scripts/Menus/BActions/BAction3.h"
#include "Src/Scripts/Menus/BActions/BAction4.h"
#include "Src/Scripts/Menus/BActions/BActionExtra.h"
#include "Src/Scripts/Menus/BActions/DownArrow.h"
#include "Src/Scripts/Menus/BActions/LeftArrow.h"
#include "Src/Scripts/Menus/BActions/RightArrow.h"
#include "Src/Scripts/Menus/BActions/UpArrow.h"
#include "Src/Scripts/Player/Character.h"
#include "Src/Scripts/Player/Player.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiImage.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<KeyChip>("KeyChip").Base<HVBehaviour>().Field("control", &KeyChip::control);

// Passing false leaves hidden buttons out, so a chip whose button is hidden neither darkens nor
// holds anything.
template <class T> engine::GameObject* Find(Character* pad) {
    T* button = pad->GetComponentInChildren<T>(false);
    return button ? button->GetGameObject() : nullptr;
}

// A held chip darkens, as a pressed key sinks.
const engine::Color HELD_TINT{0.7f, 0.7f, 0.7f, 1.0f};

bool Listens(const engine::Component* c) {
    const auto* b = dynamic_cast<const engine::Behaviour*>(c);
    return !b || b->Enabled();
}

} // namespace

// The controller check comes first, so a wrong control name is logged only when there is a
// controller to search. Names must match exactly, case included.
engine::GameObject* KeyChip::Target() const {
    Player* p = player();
    Character* pad = p ? p->character.Get() : nullptr;
    if (!pad) return nullptr;
    if (control == "UpArrow") return Find<UpArrow>(pad);
    if (control == "DownArrow") return Find<DownArrow>(pad);
    if (control == "LeftArrow") return Find<LeftArrow>(pad);
    if (control == "RightArrow") return Find<RightArrow>(pad);
    if (control == "BAction1") return Find<BAction1>(pad);
    if (control == "BAction2") return Find<BAction2>(pad);
    if (control == "BAction3") return Find<BAction3>(pad);
    if (control == "BAction4") return Find<BAction4>(pad);
    if (control == "BActionExtra") return Find<BActionExtra>(pad);
    engine::Log::Warning("[KeyChip] no controller button is called \"" + control + "\"");
    return nullptr;
}

void KeyChip::OnPointerDown(engine::PointerEventData& eventData) {
    // A second finger down first ends the earlier hold, so the old button gets its finger up
    // before _held is overwritten.
    if (_held) Let(eventData);
    engine::GameObject* button = Target();
    if (!button) return;
    _held = button;
    if (auto* image = GetGameObject()->GetComponent<engine::UiImage>()) image->SetTint(HELD_TINT);
    // The copy keeps the finger's data but names the button as the pressed object, and leaves the
    // caller's event as it was.
    engine::PointerEventData data = eventData;
    data.pointerPress = button;
    for (auto* handler : button->GetComponents<engine::IPointerDownHandler>())
        if (Listens(dynamic_cast<engine::Component*>(handler))) handler->OnPointerDown(data);
}

void KeyChip::OnPointerUp(engine::PointerEventData& eventData) { Let(eventData); }

void KeyChip::OnDisable() {
    if (!_held || engine::Runtime::IsQuitting()) return;
    // No finger stands behind this release, so a default event is sent.
    engine::PointerEventData data;
    Let(data);
}

void KeyChip::Let(engine::PointerEventData& eventData) {
    engine::GameObject* button = _held.Get();
    // Cleared before the handlers run: if one of them hides this chip, OnDisable finds nothing
    // held and sends no second finger up.
    _held = nullptr;
    if (auto* image = GetGameObject()->GetComponent<engine::UiImage>()) image->SetTint(engine::Color::White);
    if (!button) return;
    engine::PointerEventData data = eventData;
    data.pointerPress = button;
    for (auto* handler : button->GetComponents<engine::IPointerUpHandler>())
        if (Listens(dynamic_cast<engine::Component*>(handler))) handler->OnPointerUp(data);
}

} // namespace Holvane
