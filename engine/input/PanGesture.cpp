#include "engine/input/PanGesture.h"

#include "engine/input/Gestures.h"

#include <glm/geometric.hpp>

namespace engine {

PanGesture::~PanGesture() { Gestures::Remove(this); }

void PanGesture::Raise(GestureState state, Vector2 delta) {
    _state = state;
    _delta = delta;
    StateUpdated.Raise(*this);
}

void PanGesture::Process(const std::vector<Pointer>& pointers) {
    // The centroid's movement over the pointers that were already down last frame (those
    // lifting now included): a pointer that just joined has no previous position.
    Vector2 moved(0.0f), centre(0.0f);
    int movers = 0, down = 0;
    for (const Pointer& p : pointers) {
        if (p.phase != PointerPhase::Began) {
            moved += p.delta;
            ++movers;
        }
        if (p.IsDown()) {
            centre += p.position;
            ++down;
        }
    }
    Vector2 delta = movers > 0 ? moved / static_cast<float>(movers) : Vector2(0.0f);
    _pointerCount = down;
    if (down > 0) _position = centre / static_cast<float>(down);

    bool running = _state == GestureState::Began || _state == GestureState::Executing;
    if (_state == GestureState::Idle || _state == GestureState::Ended) {
        if (down == 0) {
            _state = GestureState::Idle;
            return;
        }
        _state = GestureState::Possible;
        _travel = Vector2(0.0f);
        _delta = Vector2(0.0f);
        delta = Vector2(0.0f); // movement before the pan was possible is not its own
    }

    if (_state == GestureState::Possible) {
        _travel += delta;
        if (glm::length(_travel) > _startThreshold && delta != Vector2(0.0f)) {
            Raise(GestureState::Began, delta);
            running = true;
        } else if (down == 0) {
            _state = GestureState::Idle;
        }
        if (!running || down > 0) return;
        delta = Vector2(0.0f); // began and ended in one frame: its movement went to Began
    } else if (running && delta != Vector2(0.0f)) {
        Raise(GestureState::Executing, delta);
    }

    if (running && down == 0) Raise(GestureState::Ended, Vector2(0.0f));
}

void PanGesture::Cancel() {
    if (_state == GestureState::Began || _state == GestureState::Executing)
        Raise(GestureState::Ended, Vector2(0.0f));
    _state = GestureState::Idle;
    _pointerCount = 0;
}

} // namespace engine
