#pragma once
// A four-way pad on one button: the finger's quadrant holds the matching arrow of the
// controller, switching arrows as the finger slides and letting go when it lifts.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

#include <glm/vec3.hpp>

namespace engine {
class Button;
}

namespace Holvane {

class Character;

class CustomJoystick : public HVBehaviour,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IDragHandler {
public:
    static constexpr int NONE = -1;

    glm::vec3 buttonPos{0.0f};
    // The finger in the pad's local space; only x and y count.
    glm::vec3 fingerPos{0.0f};
    engine::Ref<Character> character;
    // 0 up, 1 down, 2 right, 3 left, NONE.
    int currentTouch = NONE;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;

    // Lets go of the direction held.
    void ResetAnimation();
    engine::Routine ContinuePress();
    // The quadrant of a local finger position; the diagonals and the centre fall to the sides.
    static int DirectionOf(glm::vec3 local);
    bool IsPressing() const;

protected:
    void OnCreated() override;
    // Hidden or removed with a direction held: its routine is gone, so it lets go here.
    void OnDisable() override;

private:
    void TakeFinger(const engine::PointerEventData& eventData);
    void Hold(int direction);

    engine::Ref<engine::Button> _button;
    engine::RoutineHandle _routine = 0;
};

} // namespace Holvane
