#pragma once
// Base of the controller's press buttons: a finger down during play runs the button's action
// and marks a button as held; its finger up runs the release.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

#include <string_view>

namespace engine {
class Animator;
}

namespace Holvane {

class BAction : public HVBehaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    virtual void Action() {}
    virtual void Release() {}

    bool IsHeld() const { return _heldSincePlay; }

protected:
    // A hidden or removed button gets no finger up: a press still held ends here.
    void OnDisable() override;
    // The animator of the player's current controller, or null.
    engine::Animator* ControllerAnimator() const;
    void SetTrigger(std::string_view name) const;
    void SetBool(std::string_view name, bool value) const;

private:
    void LetGo();

    // A press taken during play is released even when play has ended since, so a button held
    // through the end of a level cannot leave the next level's aim locked.
    bool _heldSincePlay = false;
};

} // namespace Holvane
