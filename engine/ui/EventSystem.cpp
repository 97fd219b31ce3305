/*
 * Turns pointers, typed text and editing keys into calls on the handler interfaces of UI
 * components. Process drops the records of pointers that are gone, takes the current ones through
 * hit test, hover and press, drag or release, and delivers the keyboard last, so a tap that moves
 * the selection also decides who gets that frame's keys. One PointerEventData per pointer id
 * carries press and drag state from frame to frame inside the shared State. Send gathers handlers
 * before calling them, since a handler may destroy or disable others.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/UserTapScope.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDeselectHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IKeyboardHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/ISelectHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <map>

namespace engine {

namespace {

struct State {
    std::string text;
    std::map<int, PointerEventData> pointers;
    Ref<GameObject> selected;
    float dragThreshold = 10.0f;
    bool processing = false;
};

// Built on first use, so initialisers that run before main can reach it in whatever order they
// run.
State& S() {
    static State state;
    return state;
}

// Forgets pointers and selection without sending up, exit or deselect; the drag threshold
// survives.
const int resetHook = Runtime::AddHook(FramePhase::Reset, [] {
    State& s = S();
    s.text.clear();
    s.pointers.clear();
    s.selected = nullptr;
});

constexpr Key kEditingKeys[] = {Key::Backspace, Key::Enter, Key::Escape, Key::Left, Key::Right};
constexpr float kDoubleClickTime = 0.3f;

// A component that is no Behaviour has no enabled flag to check, so an active object is enough.
bool Eligible(Component* c) {
    if (!c->GetGameObject()->ActiveInHierarchy()) return false;
    auto* b = dynamic_cast<Behaviour*>(c);
    return !b || b->Enabled();
}

// Gathered up front with a reference beside the raw pointer: handlers may add or remove components
// while Send walks the result, and the reference tells whether the pointer still counts.
template <class H> std::vector<std::pair<Ref<Component>, H*>> HandlersOn(GameObject* o) {
    std::vector<std::pair<Ref<Component>, H*>> out;
    if (!o) return out;
    for (auto& c : o->Components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && Eligible(c.get())) out.emplace_back(c.get(), h);
    return out;
}

template <class H> GameObject* FindHandler(GameObject* from) {
    for (GameObject* o = from; o; o = o->Parent())
        if (!HandlersOn<H>(o).empty()) return o;
    return nullptr;
}

// Calls every handler on `target`, skipping one that an earlier handler destroyed.
template <class H, class F> bool Send(GameObject* target, F&& call) {
    auto handlers = HandlersOn<H>(target);
    for (auto& [ref, h] : handlers)
        if (ref && Eligible(ref.Get())) call(h);
    return !handlers.empty();
}

// Hover covers the hit object and its ancestors, and only the difference is sent, exits before
// enters. Going from one button to its sibling in a panel exits the first and enters the second;
// the panel hears nothing. A null hit exits everything.
void UpdateHover(PointerEventData& d, GameObject* hit) {
    std::vector<Ref<GameObject>> chain;
    for (GameObject* o = hit; o; o = o->Parent())
        chain.emplace_back(o);
    auto contains = [](const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& o) {
        return std::find(list.begin(), list.end(), o) != list.end();
    };
    std::vector<Ref<GameObject>> old = d.hovered;
    d.hovered = chain;
    d.pointerEnter = hit;
    for (auto& o : old)
        if (o && !contains(chain, o))
            Send<IPointerExitHandler>(o.Get(), [&](auto* h) { h->OnPointerExit(d); });
    for (auto& o : chain)
        if (o && !contains(old, o))
            Send<IPointerEnterHandler>(o.Get(), [&](auto* h) { h->OnPointerEnter(d); });
}

// A selectable that is not interactable is passed over, and the search goes on to its parents.
GameObject* NearestSelectable(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->Parent())
        for (auto* s : o->GetComponents<Selectable>())
            if (Eligible(s) && s->IsInteractable()) return o;
    return nullptr;
}

void Press(PointerEventData& d, GameObject* hit) {
    d.pressed = true;
    d.eligibleForClick = true;
    d.dragging = false;
    d.delta = {0.0f, 0.0f};
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    d.rawPointerPress = hit;
    d.pointerDrag = FindHandler<IDragHandler>(hit);

    EventSystem::SetSelectedObject(NearestSelectable(hit));

    GameObject* pressed = FindHandler<IPointerDownHandler>(hit);
    float now = Time::RealTime();
    GameObject* clickTarget = pressed ? pressed : FindHandler<IPointerClickHandler>(hit);
    d.clickCount = (clickTarget && d.lastPress == clickTarget && now - d.clickTime < kDoubleClickTime)
                       ? d.clickCount + 1
                       : 1;
    d.clickTime = now;
    d.pointerPress = clickTarget;
    if (pressed) Send<IPointerDownHandler>(pressed, [&](auto* h) { h->OnPointerDown(d); });
}

void Drag(PointerEventData& d) {
    GameObject* target = d.pointerDrag.Get();
    if (!target) return;
    if (!d.dragging) {
        // Measured from the press, not per frame: with the default 10, moves of 6 and then 5 in
        // one direction start the drag. Once dragging, the distance no longer matters, so moving
        // back does not end it.
        if (glm::length(d.position - d.pressPosition) < S().dragThreshold) return;
        d.dragging = true;
        Send<IBeginDragHandler>(target, [&](auto* h) { h->OnBeginDrag(d); });
        // Dragging something else (a list under a button) takes the press away.
        if (d.pointerPress && d.pointerPress != d.pointerDrag) {
            GameObject* pressed = d.pointerPress.Get();
            // Cleared before the up is sent, so Release finds no press and sends neither a second
            // up nor a click.
            d.pointerPress = nullptr;
            d.rawPointerPress = nullptr;
            d.eligibleForClick = false;
            Send<IPointerUpHandler>(pressed, [&](auto* h) { h->OnPointerUp(d); });
        }
    }
    // Looked up afresh, since the begin or up handlers may have destroyed the target. A pointer
    // held still sends no drag.
    if (d.delta != glm::vec2(0.0f) && d.pointerDrag)
        Send<IDragHandler>(d.pointerDrag.Get(), [&](auto* h) { h->OnDrag(d); });
}

void Release(PointerEventData& d, GameObject* hit) {
    d.pressed = false;
    GameObject* pressed = d.pointerPress.Get();
    GameObject* dragged = d.dragging ? d.pointerDrag.Get() : nullptr;
    // Decided before the up handlers run, as they may alter the hierarchy this search walks.
    bool click = pressed && d.eligibleForClick && FindHandler<IPointerClickHandler>(hit) == pressed;
    d.lastPress = pressed;
    if (pressed) Send<IPointerUpHandler>(pressed, [&](auto* h) { h->OnPointerUp(d); });
    if (click) {
        UserTapScope tap;
        Send<IPointerClickHandler>(pressed, [&](auto* h) { h->OnPointerClick(d); });
    }
    if (dragged) Send<IEndDragHandler>(dragged, [&](auto* h) { h->OnEndDrag(d); });
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    d.dragging = false;
    d.eligibleForClick = false;
}

void ProcessPointer(PointerEventData& d, const Pointer& p, bool known) {
    d.pointerId = p.id;
    // Taken before the position is overwritten. A pointer seen for the first time has no earlier
    // position, so its movement is zero.
    d.delta = known ? p.position - d.position : glm::vec2(0.0f);
    d.position = p.position;
    d.pointerCurrentRaycast = UiRaycaster::Raycast(p.position);
    GameObject* hit = d.pointerCurrentRaycast.gameObject.Get();
    bool held = p.IsDown();
    bool down = held && !d.pressed;
    bool up = !held && d.pressed;
    UpdateHover(d, hit);
    if (down)
        Press(d, hit);
    else if (held)
        Drag(d);
    if (up) {
        // A cancelled pointer (focus lost, a pause) lets go without a click.
        if (p.phase == PointerPhase::Canceled) d.eligibleForClick = false;
        Release(d, hit);
    }
}

// Closes the record of a pointer the input module no longer lists. Objects that saw a down, a
// begin-drag or an enter still get the up, end-drag and exit, but no click.
void Forget(int id) {
    auto it = S().pointers.find(id);
    if (it == S().pointers.end()) return;
    PointerEventData& d = it->second;
    if (d.pressed) {
        d.eligibleForClick = false;
        Release(d, d.pointerCurrentRaycast.gameObject.Get());
    }
    UpdateHover(d, nullptr);
    S().pointers.erase(id);
}

void DeliverKeyboard() {
    std::string text;
    // Taken before the target is checked, so text typed with nothing selected is dropped instead
    // of reaching a later selection.
    text.swap(S().text);
    std::vector<Key> keys;
    for (Key k : kEditingKeys)
        if (Input::GetKeyDown(k)) keys.push_back(k);
    GameObject* target = S().selected.Get();
    if (!target || (text.empty() && keys.empty())) return;
    Send<IKeyboardHandler>(target, [&](IKeyboardHandler* h) {
        if (!text.empty()) h->OnTextInput(text);
        for (Key k : keys)
            h->OnKey(k);
    });
}

} // namespace

void EventSystem::SubmitText(std::string_view utf8) { S().text += utf8; }

namespace {
// The window hands typed text to the input module, below both; this is where it goes on.
[[maybe_unused]] const bool kTextTarget =
    (Input::SetTextTarget(&EventSystem::WantsTextInput, &EventSystem::SubmitText), true);
} // namespace

void EventSystem::Process() {
    State& s = S();
    const std::vector<engine::Pointer>& pointers = Input::Pointers();
    // A handler that calls Process again returns here, so the pointer records are not walked by
    // two passes at once.
    if (s.processing) return;
    s.processing = true;
    if (!pointers.empty() || !s.pointers.empty()) {
        UiSystem::UpdateLayout();
        // A copy: a handler may feed the input module.
        std::vector<engine::Pointer> now = pointers;
        // Ids are collected first because Forget erases from the map, which would invalidate this
        // loop's iterator.
        std::vector<int> gone;
        for (auto& [id, d] : s.pointers)
            if (std::none_of(now.begin(), now.end(),
                             [id = id](const engine::Pointer& p) { return p.id == id; }))
                gone.push_back(id);
        for (int id : gone)
            Forget(id);
        for (const engine::Pointer& p : now) {
            // Asked before the index operator on the next line creates the record.
            bool known = s.pointers.contains(p.id);
            ProcessPointer(s.pointers[p.id], p, known);
        }
    }
    DeliverKeyboard();
    s.processing = false;
}

GameObject* EventSystem::SelectedObject() { return S().selected.Get(); }

void EventSystem::SetSelectedObject(GameObject* object) {
    State& s = S();
    if (s.selected == object) return;
    GameObject* old = s.selected.Get();
    // Stored before either handler runs, so both see the new selection and a nested call from
    // OnDeselect starts from the current state.
    s.selected = object;
    if (old) Send<IDeselectHandler>(old, [](auto* h) { h->OnDeselect(); });
    // A deselect handler may have chosen something else already.
    if (object && s.selected == object) Send<ISelectHandler>(object, [](auto* h) { h->OnSelect(); });
}

bool EventSystem::WantsTextInput() {
    bool wants = false;
    Send<IKeyboardHandler>(S().selected.Get(), [&](IKeyboardHandler* h) { wants = wants || h->WantsText(); });
    return wants;
}

// Points into the map, so it holds only until the pointer is forgotten or the state is reset; do
// not keep it across frames.
const PointerEventData* EventSystem::Pointer(int pointerId) {
    auto it = S().pointers.find(pointerId);
    return it == S().pointers.end() ? nullptr : &it->second;
}

bool EventSystem::IsPointerOverUi(int pointerId) {
    const PointerEventData* d = Pointer(pointerId);
    // Answers from the last hit test Process made, without casting again.
    return d && d->pointerCurrentRaycast.IsValid();
}

float EventSystem::DragThreshold() { return S().dragThreshold; }
// At 0 a drag begins in the next frame the pointer is held over from its press, even without
// movement.
void EventSystem::SetDragThreshold(float pixels) { S().dragThreshold = std::max(0.0f, pixels); }

} // namespace engine
