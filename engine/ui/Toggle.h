#pragma once
// An on/off selectable. Its graphic (a check mark) is opaque while on and transparent
// while off; the graphic is updated before the value-changed listeners run, so a
// listener may restyle it. Subclasses that extend Awake or Start call these first.
#include "engine/core/Event.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool IsOn() const { return _isOn; }
    // Raises the value change only when the value really changes, also from code.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Graphic* GetGraphic() const { return _graphic.Get(); }
    void SetGraphic(Graphic* graphic);
    Event<bool>& OnValueChanged() { return _onValueChanged; }

    void OnPointerClick(PointerEventData& eventData) override;
    void Start() override;

protected:
    // Draws the graphic for the current value; a subclass with another rule replaces it, and
    // every way of setting the value goes through here.
    virtual void ShowGraphic();

private:
    bool _isOn = true;
    Ref<Graphic> _graphic;
    Event<bool> _onValueChanged;
};

} // namespace engine
