/*
 * Keeps the interaction state of a widget and shows it as a tint on a graphic. Pointer and
 * selection events only change counters or a flag, then call ApplyTransition, which derives the
 * state afresh through CurrentState and picks the colour. Since no state is stored, any change to
 * what CurrentState reads must be followed by ApplyTransition. Becoming non-interactable or
 * disabled also gives up the event system's selection.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/ReflectEnum.h"
#include "engine/core/Registry.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>

namespace engine {

namespace {
const auto regTransition = ReflectEnum<Selectable::Transition>("Selectable.Transition")
                               .Value("None", Selectable::Transition::None)
                               .Value("ColorTint", Selectable::Transition::ColorTint);
const auto regColors = Reflect<Selectable::ColorBlock>("Selectable.ColorBlock")
                           .Field("normal", &Selectable::ColorBlock::normal)
                           .Field("highlighted", &Selectable::ColorBlock::highlighted)
                           .Field("pressed", &Selectable::ColorBlock::pressed)
                           .Field("selected", &Selectable::ColorBlock::selected)
                           .Field("disabled", &Selectable::ColorBlock::disabled);
const auto reg = Reflect<Selectable>("Selectable")
                     .Base<Behaviour>()
                     .Property("interactable", &Selectable::Interactable, &Selectable::SetInteractable)
                     .Property("transition", &Selectable::GetTransition, &Selectable::SetTransition)
                     .Property("colors", &Selectable::Colors, &Selectable::SetColors)
                     .Property(
                         "targetGraphic", [](const Selectable& s) { return Ref<Graphic>(s.TargetGraphic()); },
                         [](Selectable& s, Ref<Graphic> g) { s.SetTargetGraphic(g.Get()); })
                     .Method("Select", &Selectable::Select);
} // namespace

void Selectable::SetInteractable(bool on) {
    if (on == _interactable) return;
    _interactable = on;
    if (!on) {
        // The press is forgotten, so turning the widget back on does not show it as pressed.
        _pressCount = 0;
        if (EventSystem::SelectedObject() == _gameObject) EventSystem::SetSelectedObject(nullptr);
    }
    ApplyTransition();
}

bool Selectable::IsInteractable() const { return _interactable && IsActiveAndEnabled(); }

Graphic* Selectable::TargetGraphic() const {
    // Looked up on first use and cached, which is why the member is mutable. After an explicit
    // set, even to null, the lookup is off, so null then means no graphic.
    if (!_targetSet && !_target) _target = GetComponent<Graphic>();
    return _target.Get();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // The old graphic would otherwise keep the last tint, as nothing updates it once it is no
    // longer the target.
    if (Graphic* old = TargetGraphic(); old && old != graphic) old->SetTint(Color::White);
    _target = graphic;
    _targetSet = true;
    ApplyTransition();
}

void Selectable::SetTransition(Transition transition) {
    _transition = transition;
    // The tint is reset here because ApplyTransition returns at once for None.
    if (transition == Transition::None)
        if (Graphic* g = TargetGraphic()) g->SetTint(Color::White);
    ApplyTransition();
}

void Selectable::SetColors(const ColorBlock& colors) {
    _colors = colors;
    ApplyTransition();
}

// The order of the tests is the priority. A press shows only while a pointer is also over the
// widget: sliding off it falls back to Selected or Normal, and sliding back shows Pressed again.
Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (_pressCount > 0 && _hoverCount > 0) return State::Pressed;
    if (_hoverCount > 0) return State::Highlighted;
    if (_selected) return State::Selected;
    return State::Normal;
}

void Selectable::ApplyTransition() {
    if (_transition != Transition::ColorTint) return;
    Graphic* g = TargetGraphic();
    if (!g) return;
    switch (CurrentState()) {
    case State::Normal:
        g->SetTint(_colors.normal);
        break;
    case State::Highlighted:
        g->SetTint(_colors.highlighted);
        break;
    case State::Pressed:
        g->SetTint(_colors.pressed);
        break;
    case State::Selected:
        g->SetTint(_colors.selected);
        break;
    case State::Disabled:
        g->SetTint(_colors.disabled);
        break;
    }
}

void Selectable::Select() {
    if (IsInteractable()) EventSystem::SetSelectedObject(_gameObject);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    ++_pressCount;
    ApplyTransition();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // A release can arrive without a counted press, for instance after SetInteractable(false)
    // cleared the count, so it stops at zero.
    _pressCount = std::max(0, _pressCount - 1);
    ApplyTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    // Counted even when not interactable, so a widget turned on under a resting pointer is
    // highlighted straight away.
    ++_hoverCount;
    ApplyTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    _hoverCount = std::max(0, _hoverCount - 1);
    ApplyTransition();
}

void Selectable::OnSelect() {
    _selected = true;
    ApplyTransition();
}

void Selectable::OnDeselect() {
    _selected = false;
    ApplyTransition();
}

void Selectable::OnEnable() { ApplyTransition(); }

void Selectable::OnDisable() {
    _pressCount = _hoverCount = 0;
    if (EventSystem::SelectedObject() == _gameObject) EventSystem::SetSelectedObject(nullptr);
    // The normal colour is set directly, since ApplyTransition would choose by IsInteractable and
    // could leave the disabled tint on the graphic.
    if (_transition == Transition::ColorTint)
        if (Graphic* g = TargetGraphic()) g->SetTint(_colors.normal);
}

} // namespace engine
