#pragma once
// Pointer and keyboard events for the UI. In every frame's event phase, after the input
// module has applied its events, the event system hit-tests each of the input module's
// pointers and sends enter and exit, down, up, click and drag (begin, drag, end) to the
// components that implement the handler interfaces, on the hit object or its nearest
// ancestor that has one. Mouse hover is not tracked: a pointer exists while it is down. The up and the drag go to the object that took the down, wherever the
// pointer is; a click needs the up over that same object. Every pointer is tracked on
// its own. A down selects the nearest interactable selectable under the pointer (or
// nothing) before the down handlers run.
#include "engine/ui/PointerEventData.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class EventSystem {
public:
    // Typed text (UTF-8) for the selected object, delivered in the next event phase
    // before that frame's editing keys; the window forwards what the keyboard types.
    static void SubmitText(std::string_view utf8);
    // What the event phase runs: lays out the canvases, then dispatches the input
    // module's pointers, the submitted text and the editing keys that went down.
    static void Process();

    static GameObject* SelectedObject();
    static void SetSelectedObject(GameObject* object);
    // True while the selected object takes typed text (an input field has focus): the
    // window turns text input and the on-screen keyboard on for it.
    static bool WantsTextInput();

    // Null when the pointer is not tracked.
    static const PointerEventData* Pointer(int pointerId);
    // Whether the pointer is over a raycast target.
    static bool IsPointerOverUi(int pointerId);
    // Pixels a pressed pointer must move before a drag begins.
    static float DragThreshold();
    static void SetDragThreshold(float pixels);
};

} // namespace engine
