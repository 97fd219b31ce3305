/*
 * Polls the keyboard every frame and turns key changes into finger down and finger up events on
 * the controller's buttons. Bind builds a table of keys and buttons; Update compares each entry's
 * keys with its held flag and calls Press or Let when they differ. An entry's place in the table
 * sets its pointer id, so it must not move between a press and its let go. Held entries are also
 * let go on rebinding and on disabling.
 */
#include "Src/Scripts/Menus/BActions/ButtonKeys.h"

#include "Src/Scripts/BAlly.h"
#include "Src/Scripts/BAlly2.h"
#include "Src/Scripts/BExplodeHEad.h"
#include "Src/Scripts/BExplosionHead.h"
#include "Src/Scripts/BGenkidama.h"
#include "Src/Scripts/BPause.h"
#include "Src/Scripts/BPulse2.h"
#include "Src/Scripts/Menus/BActions/AttractAction.h"
#include "Src/Scripts/Menus/BActions/BAction1.h"
#include "Src/Scripts/Menus/BActions/BAction2.h"
#include "Src/Scripts/Menus/BActions/BAction3.h"
#include "Src/Scripts/Menus/BActions/BAction4.h"
#include "Src/Scripts/Menus/BActions/BAction5.h"
#include "Src/Scripts/Menus/BActions/BActionExtra.h"
#include "Src/Scripts/Menus/BActions/DownArrow.h"
#include "Src/Scripts/Menus/BActions/LeftArrow.h"
#include "Src/Scripts/Menus/BActions/RepulseAction.h"
#include "Src/Scripts/Menus/BActions/RightArrow.h"
#include "Src/Scripts/Menus/BActions/UpArrow.h"
#include "Src/Scripts/SpinnerAction.h"

#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/PointerEventData.h"

#include <algorithm>

namespace Holvane {

namespace {

const auto reg = engine::Reflect<ButtonKeys>("ButtonKeys").Base<HVBehaviour>();

// Pointer ids below every real finger's, one per binding.
constexpr int KEY_POINTER_BASE = -1000;

// Passing true takes in hidden buttons, so one that is shown later is already bound; Press checks
// whether it is shown. A controller without such a button gives null.
template <class T> engine::GameObject* Find(const ButtonKeys& self) {
    T* button = self.GetComponentInChildren<T>(true);
    return button ? button->GetGameObject() : nullptr;
}

// Disabled behaviours are passed over. A component that is no behaviour has no such switch and
// counts as listening, as does a null one.
bool Listens(const engine::Component* c) {
    const auto* b = dynamic_cast<const engine::Behaviour*>(c);
    return !b || b->Enabled();
}

// Entry 0 gets id -1000 and entry 3 gets -1003, so keys held together act as separate fingers.
engine::PointerEventData KeyPointer(int index, const engine::GameObject* button) {
    engine::PointerEventData data;
    data.pointerId = KEY_POINTER_BASE - index;
    data.pointerPress = const_cast<engine::GameObject*>(button);
    return data;
}

} // namespace

void ButtonKeys::Start() { Bind(); }

void ButtonKeys::Bind() {
    using engine::Key;
    // Held buttons must be let go before the table is replaced: the new entries start as not held,
    // so the old presses would never get their finger up.
    for (int i = 0; i < static_cast<int>(_bindings.size()); ++i)
        if (_bindings[i].held) Let(_bindings[i], i);
    // Entries may share a key, as those for H, P and Y do. Each is pressed by itself, and one
    // whose button was not found has no effect.
    _bindings = {
        {{Key::Up, Key::W}, Find<UpArrow>(*this)},
        {{Key::Down, Key::S}, Find<DownArrow>(*this)},
        {{Key::Left, Key::A}, Find<LeftArrow>(*this)},
        {{Key::Right, Key::D}, Find<RightArrow>(*this)},
        {{Key::Space}, Find<BAction1>(*this)},
        {{Key::J}, Find<BAction2>(*this)},
        {{Key::K}, Find<BAction3>(*this)},
        {{Key::L}, Find<BAction4>(*this)},
        {{Key::E}, Find<BActionExtra>(*this)},
        // The power buttons a controller carries; the same letter shows on each one's chip.
        {{Key::H}, Find<BExplodeHEad>(*this)},
        {{Key::H}, Find<BExplosionHead>(*this)},
        {{Key::G}, Find<BGenkidama>(*this)},
        {{Key::P}, Find<BPulse2>(*this)},
        {{Key::P}, Find<RepulseAction>(*this)},
        {{Key::T}, Find<AttractAction>(*this)},
        {{Key::F}, Find<BPause>(*this)},
        {{Key::Y}, Find<BAlly>(*this)},
        {{Key::Y}, Find<BAlly2>(*this)},
        {{Key::R}, Find<SpinnerAction>(*this)},
        {{Key::M}, Find<BAction5>(*this)},
    };
}

void ButtonKeys::Update() {
    // Typing into a text field is not playing.
    const bool typing = engine::EventSystem::WantsTextInput();
    for (int i = 0; i < static_cast<int>(_bindings.size()); ++i) {
        Binding& b = _bindings[i];
        // Typing counts as every key being up, so a key held when a text field takes over is let
        // go. An entry with two keys, such as Up and W, stays down until both are lifted.
        const bool down = !typing && std::any_of(b.keys.begin(), b.keys.end(), engine::Input::GetKey);
        if (down && !b.held)
            Press(b, i);
        else if (!down && b.held)
            Let(b, i);
    }
}

// No update follows to notice a key being lifted, so the held ones end here.
void ButtonKeys::OnDisable() {
    for (int i = 0; i < static_cast<int>(_bindings.size()); ++i)
        if (_bindings[i].held) Let(_bindings[i], i);
}

void ButtonKeys::Press(Binding& binding, int index) {
    engine::GameObject* button = binding.button.Get();
    // A hidden button (the extra one without a bonus) cannot be pressed.
    if (!button || !button->ActiveInHierarchy()) return;
    // Set only once the button is known to be shown: a key held over a hidden button is tried
    // again each frame and presses it as soon as it appears.
    binding.held = true;
    engine::PointerEventData data = KeyPointer(index, button);
    for (auto* handler : button->GetComponents<engine::IPointerDownHandler>())
        if (Listens(dynamic_cast<engine::Component*>(handler))) handler->OnPointerDown(data);
}

void ButtonKeys::Let(Binding& binding, int index) {
    // Cleared first, so the entry is free for a new press even when its button is gone.
    binding.held = false;
    engine::GameObject* button = binding.button.Get();
    if (!button) return;
    engine::PointerEventData data = KeyPointer(index, button);
    for (auto* handler : button->GetComponents<engine::IPointerUpHandler>())
        if (Listens(dynamic_cast<engine::Component*>(handler))) handler->OnPointerUp(data);
}

} // namespace Holvane
