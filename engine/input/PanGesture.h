#pragma once
// A pan: one or more pointers moving together. It follows the centroid of the pointers
// that are down; a pointer joining or leaving moves no centroid, so the delta has no jump.
// States: Possible once a pointer is down, Began when the movement since then exceeds the
// start threshold, Executing at every later update that moves, Ended when the last
// pointer lifts (a pan that never began ends silently).
#include "engine/core/Event.h"
#include "engine/input/Pointer.h"

#include <vector>

namespace engine {

enum class GestureState { Idle, Possible, Began, Executing, Ended };

class PanGesture {
public:
    PanGesture() = default;
    ~PanGesture();
    PanGesture(const PanGesture&) = delete;
    PanGesture& operator=(const PanGesture&) = delete;

    // Pixels the centroid must travel before the pan begins; 0: the first movement.
    float StartThreshold() const { return _startThreshold; }
    void SetStartThreshold(float pixels) { _startThreshold = pixels < 0.0f ? 0.0f : pixels; }

    GestureState State() const { return _state; }
    // Movement of the centroid since the previous state update, pixels, y up.
    Vector2 Delta() const { return _delta; }
    Vector2 ScreenPosition() const { return _position; }
    int PointerCount() const { return _pointerCount; }

    // Raised at Began, at every Executing update and at Ended.
    Event<PanGesture&> StateUpdated;

    // One frame of pointers (Gestures calls it).
    void Process(const std::vector<Pointer>& pointers);
    // Ends a running pan now (raising Ended) and forgets its pointers.
    void Cancel();

private:
    void Raise(GestureState state, Vector2 delta);

    float _startThreshold = 0.0f;
    GestureState _state = GestureState::Idle;
    Vector2 _delta{0.0f};
    Vector2 _position{0.0f};
    Vector2 _travel{0.0f};
    int _pointerCount = 0;
};

} // namespace engine
