#pragma once
// A floating joystick over a pan gesture: the base appears where the finger goes down,
// the knob follows within a radius, and the offset is reported normalised to that radius.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/PanGesture.h"

#include <memory>

namespace engine {
class UiImage;
}

namespace Holvane {

class UiJoystick : public HVBehaviour {
public:
    enum class e_Action : int { BEGAN = 0, EXECUTING = 1, ENDED = 2 };
    using MoveEvent = engine::Event<engine::Vector2, e_Action>;

    // The knob's radius in pixels of the reference screen height.
    static inline float MAX_DISTANCE = 200.0f;

    // The base stays where the finger went down; otherwise it is dragged behind the finger.
    bool isStatic = false;
    engine::Ref<engine::UiImage> iBg;
    engine::Ref<engine::UiImage> iPoint;

    engine::PanGesture* pan() const { return _pan.get(); }
    void SetPan(std::unique_ptr<engine::PanGesture> gesture);
    MoveEvent& onMove() { return _onMove; }
    void SetOnMove(MoveEvent event) { _onMove = std::move(event); }
    // Never raised.
    MoveEvent& onMoveV3() { return _onMoveV3; }
    void SetOnMoveV3(MoveEvent event) { _onMoveV3 = std::move(event); }

    float GetMaxDistance() const;
    void UpdateUI(e_Action action);

protected:
    void OnCreated() override;

private:
    void OnPanState(engine::PanGesture& gesture);

    std::unique_ptr<engine::PanGesture> _pan;
    MoveEvent _onMove;
    MoveEvent _onMoveV3;
    bool _isPan = false;
    engine::Vector2 _startPos{0.0f};
    engine::Vector2 _pos{0.0f};
};

} // namespace Holvane
