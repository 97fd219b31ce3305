/*
 * Holds an on/off value and keeps a graphic's opacity in step with it. A click, if the control is
 * interactable, goes through SetIsOn, which stores, redraws and then raises the event; the silent
 * setter stops after redrawing.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Registry.h"

namespace engine {

namespace {
const auto reg = Reflect<Toggle>("Toggle")
                     .Base<Selectable>()
                     .Property(
                         "graphic", [](const Toggle& t) { return Ref<Graphic>(t.GetGraphic()); },
                         [](Toggle& t, Ref<Graphic> g) { t.SetGraphic(g.Get()); })
                     .Property("isOn", &Toggle::IsOn, &Toggle::SetIsOnWithoutNotify)
                     .Method("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::SetIsOn(bool on) {
    // Returning here also ends the recursion when a listener sets the same value again.
    if (on == _isOn) return;
    _isOn = on;
    ShowGraphic();
    _onValueChanged.Raise(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowGraphic();
}

void Toggle::SetGraphic(Graphic* graphic) {
    _graphic = graphic;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = _graphic.Get()) g->SetOpacity(_isOn ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!_isOn);
}

void Toggle::Start() { ShowGraphic(); }

} // namespace engine
