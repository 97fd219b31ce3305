/*
 * Drives a gear lever made of named child objects. Clicks and SetLeverPosition both end in
 * OnClick, which animates the knob towards the button and raises the change event with the number
 * in the button's name. Reset bypasses that path: it places the knob directly and raises nothing.
 * The speed read-out is independent of the lever and stays hidden until SetKmh is first called.
 */
#include "Src/Packages/UiGear/UiGear.h"

#include "Src/Scripts/Extensions/HvSceneObjectExtensions.h"

#include "engine/animation/tween/Sequence.h"
#include "engine/animation/tween/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

#include <charconv>
#include <string>

namespace Holvane {

// The comma operator discards the builder and yields true, so initialising this member performs
// the registration. Being a static member gives it access to the private fields.
const bool UiGear::_reflected = (engine::Reflect<UiGear>("UiGear")
                                     .Base<HVBehaviour>()
                                     .Field("_iLever", &UiGear::_iLever)
                                     .Field("_iKms", &UiGear::_iKms)
                                     .Field("_tKms", &UiGear::_tKms)
                                     .Field("_b0", &UiGear::_b0)
                                     .Field("_gPositions", &UiGear::_gPositions)
                                     .Method("Reset", &UiGear::Reset)
                                     .Method("SetLeverPosition", &UiGear::SetLeverPosition)
                                     .Method("SetKmh", &UiGear::SetKmh),
                                 true);

void UiGear::OnCreated() {
    HVBehaviour::OnCreated();
    using Ext = HvSceneObjectExtensions;
    engine::GameObject* self = GetGameObject();

    _gPositions = Ext::GetChildByName(self, "GPositions", true);
    engine::GameObject* lever = Ext::GetChildByName(self, "ILever", true);
    // Each look-up depends on the ones before: the first missing child ends the set-up, and the
    // click listeners at the end are then not added.
    if (!lever) return;
    _iLever = lever->GetComponent<engine::UiImage>();
    engine::GameObject* kmh = Ext::GetChildByName(self, "IKmh", true);
    if (!kmh) return;
    _iKms = kmh->GetComponent<engine::UiImage>();
    kmh->SetActive(false);
    engine::GameObject* text = Ext::GetChildByName(kmh, "TKmh", true);
    if (!text) return;
    _tKms = text->GetComponent<engine::Text>();
    engine::GameObject* neutral = Ext::GetChildByNameRec(self, "0", true);
    if (!neutral) return;
    _b0 = neutral->GetComponent<engine::Button>();

    for (engine::Button* button : GetComponentsInChildren<engine::Button>())
        button->OnClick().AddListener(this, [this, button] { OnClick(button); });
}

void UiGear::OnClick(engine::Button* button) {
    if (!button || !_iLever || !_b0) return;
    engine::Transform* knob = _iLever->GetTransform();
    glm::vec3 from = knob->Position();
    glm::vec3 to = button->GetTransform()->Position();

    // A click during a move starts from where the knob is instead of racing the old move.
    engine::Tweens::Kill(knob);
    engine::Sequence sequence = engine::Tweens::NewSequence();
    // A move within one column takes a single leg. Changing column takes three: to the neutral
    // row, across, then to the target, so 0.3 seconds instead of 0.1 at the default SPEED. A knob
    // stopped between columns also differs in x and goes by the neutral row.
    if (from.x != to.x) {
        sequence.Append(
            engine::Tweens::MoveAxis(knob, engine::Axis::Y, _b0->GetTransform()->Position().y, SPEED));
        sequence.Append(engine::Tweens::MoveAxis(knob, engine::Axis::X, to.x, SPEED));
    }
    sequence.Append(engine::Tweens::MoveAxis(knob, engine::Axis::Y, to.y, SPEED));
    // Ties the whole sequence to the knob, the target that the Kill calls here and in Reset name.
    sequence.SetTarget(knob);

    const std::string& name = button->Name();
    int gear = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), gear);
    // The whole name must be a number: "3" gives 3, while "3a" stops before its end and "R" fails
    // at once. The knob still moves in those cases, but no event is raised.
    if (error != std::errc() || end != name.data() + name.size()) {
        engine::Log::Warning("[UiGear] Position button \"" + name + "\" is not named by a number");
        return;
    }
    // Raised as soon as the move is set up, without waiting for the knob to arrive.
    _onChange.Raise(gear);
}

void UiGear::SetLeverPosition(int position) {
    if (position < 1 || position > 6 || !_gPositions) return;
    auto buttons = _gPositions->GetComponentsInChildren<engine::Button>();
    // The position is a zero-based index, so position 6 needs at least seven buttons, and the
    // first button cannot be reached from here.
    if (static_cast<size_t>(position) >= buttons.size()) {
        engine::Log::Warning("[UiGear] No position button " + std::to_string(position));
        return;
    }
    // Acts like a click, event included; the gear reported comes from the button's name, not from
    // the position.
    OnClick(buttons[static_cast<size_t>(position)]);
}

void UiGear::Reset() {
    if (!_iLever || !_b0) return;
    engine::Transform* knob = _iLever->GetTransform();
    // A move still running would otherwise carry the knob away from neutral again.
    engine::Tweens::Kill(knob);
    knob->SetPosition(_b0->GetTransform()->Position());
}

void UiGear::SetKmh(int value) {
    if (_iKms) _iKms->GetGameObject()->SetActive(true);
    if (_tKms) _tKms->SetText(std::to_string(value));
}

} // namespace Holvane
