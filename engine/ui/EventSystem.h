#pragma once
// Pointer and keyboard events for the UI. Each frame the input module (or a test)
// submits the pointer list; the event step of the frame hit-tests every pointer and
// sends enter and exit, down, up, click and drag (begin, drag, end) to the components
// that implement the handler interfaces, on the hit object or its nearest ancestor
// that has one. The up and the drag go to the object that took the down, wherever the
// pointer is; a click needs the up over that same object. Every pointer is tracked on
// its own. A down selects the nearest interactable selectable under the pointer (or
// nothing) before the down handlers run.
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerState.h"
#include "engine/ui/UiKey.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class EventSystem {
public:
    // The pointers as they are now; they stay until the next submission. Dispatched in
    // the next event step (the first submission installs that step, after any hook that
    // feeds it).
    static void SubmitPointers(std::vector<PointerState> pointers);
    // Typed text and editing keys for the selected object, in the next event step.
    static void SubmitText(std::string_view utf8);
    static void SubmitKey(UiKey key);
    // What the event step runs: lays out the canvases and dispatches what was submitted.
    static void Process();

    static GameObject* SelectedObject();
    static void SetSelectedObject(GameObject* object);
    // True while the selected object takes typed text (an input field has focus).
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
