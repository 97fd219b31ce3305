#pragma once
// Pointers (mouse and touch) and keys. The platform, or a test, queues raw events; the
// frame's event phase applies them, so every component of a frame sees the same state.
// A pointer that goes down and up within one frame is reported Began, then Ended in the
// next frame, so no press is lost. Main thread only.
#include "engine/input/Key.h"
#include "engine/input/Pointer.h"

#include <functional>
#include <string_view>
#include <vector>

namespace engine {

class Input {
public:
    Input() = delete;

    // Raw events, applied at the next frame's event phase.
    static void PointerDown(int id, Vector2 position);
    static void PointerMove(int id, Vector2 position);
    static void PointerUp(int id, Vector2 position);
    // Every pointer down ends as Canceled (focus loss, pause).
    static void CancelPointers();
    static void KeyDown(Key key);
    static void KeyUp(Key key);

    // This frame's pointers, in the order they went down.
    static const std::vector<Pointer>& Pointers();
    static const Pointer* FindPointer(int id);
    static size_t PointerCount() { return Pointers().size(); }

    static bool GetKey(Key key);     // held
    static bool GetKeyDown(Key key); // went down this frame
    static bool GetKeyUp(Key key);   // went up this frame

    // A raw event as it is queued, for whoever records the run's input.
    struct RawInput {
        enum class Kind { PointerDown, PointerMove, PointerUp, Cancel, KeyDown, KeyUp };
        Kind kind;
        int id = 0;
        Vector2 position{0.0f};
        Key key = Key::Unknown;
    };
    // Told of every raw event when it is queued; an empty function stops it. It outlives
    // Clear, so a recording spans runtime resets.
    static void SetObserver(std::function<void(const RawInput&)> observer);

    // Called first in every event phase: the window polls its events here.
    static void SetEventPump(std::function<void()> pump);

    // Typed text, for the UI's focused field. The window asks whether a field wants text
    // (to turn the system's text entry on or off) and hands over what was typed; the UI
    // says where both go. Kept across Clear, like the observer.
    static void SetTextTarget(std::function<bool()> wantsText, std::function<void(std::string_view)> submit);
    static bool WantsText();
    static void SubmitText(std::string_view utf8);

    // The frame's event phase: pump, apply the queue, then the gesture recognisers (not
    // while paused, when queued pointer events are dropped and held pointers cancelled).
    static void Update();
    // Forget every pointer, key and queued event.
    static void Clear();
};

} // namespace engine
