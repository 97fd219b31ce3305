/*
 * Draws the graphic transparent while the toggle is on and opaque while it is off, applying the
 * current value at start, on every change event and through the ShowGraphic override.
 */
#include "Zelmark/Scripts/Settings/HVInvertedToggle.h"

#include "engine/core/Registry.h"
#include "engine/ui/Graphic.h"

const bool HVInvertedToggle::_reflected =
    (engine::Reflect<HVInvertedToggle>("HVInvertedToggle").Base<engine::Toggle>(), true);

void HVInvertedToggle::Awake() {
    engine::Toggle::Awake();
    OnValueChanged().Subscribe(this, &HVInvertedToggle::InvertGraphic);
}

void HVInvertedToggle::Start() {
    engine::Toggle::Start();
    InvertGraphic(IsOn());
}

void HVInvertedToggle::InvertGraphic(bool value) {
    if (engine::Graphic* graphic = GetGraphic()) graphic->SetOpacity(value ? 0.0f : 1.0f);
}

void HVInvertedToggle::ShowGraphic() { InvertGraphic(IsOn()); }
