#pragma once
// A gear lever: the knob moves in an H pattern between numbered position buttons (back
// through the neutral row when it changes column) and reports the gear chosen; a speed
// read-out beside it.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Text;
class UiImage;
} // namespace engine

namespace Holvane {

class UiGear : public HVBehaviour {
public:
    // Seconds for each leg of a lever move.
    static inline float SPEED = 0.1f;

    engine::Event<int>& onChange() { return _onChange; }
    void SetOnChange(engine::Event<int> event) { _onChange = std::move(event); }

    // Moves the knob to `button` and reports the gear named by its object.
    void OnClick(engine::Button* button);
    // Positions 1 to 6, by index among the position buttons; others do nothing.
    void SetLeverPosition(int position);
    // The knob on neutral at once, without an event.
    void Reset();
    void SetKmh(int value);

protected:
    void OnCreated() override;

private:
    static const bool _reflected;

    engine::Ref<engine::UiImage> _iLever;
    engine::Ref<engine::UiImage> _iKms;
    engine::Ref<engine::Text> _tKms;
    engine::Ref<engine::Button> _b0;
    engine::Ref<engine::GameObject> _gPositions;
    engine::Event<int> _onChange;
};

} // namespace Holvane
