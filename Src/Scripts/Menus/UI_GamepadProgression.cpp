/*
 * Shows a fraction as the icon's fill and marks a full one on the background; the lock mark and
 * the level are only stored here, for the controller screen to use.
 */
#include "Src/Scripts/Menus/UI_GamepadProgression.h"

#include "engine/core/Registry.h"
#include "engine/ui/UiImage.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<UI_GamepadProgression>("UI_GamepadProgression")
                     .Base<HVBehaviour>()
                     .Field("icon", &UI_GamepadProgression::icon)
                     .Field("bg", &UI_GamepadProgression::bg)
                     .Field("lockIcon", &UI_GamepadProgression::lockIcon)
                     .Field("unlockColor", &UI_GamepadProgression::unlockColor)
                     .Field("level", &UI_GamepadProgression::level)
                     .Method("Fill", &UI_GamepadProgression::Fill);

} // namespace

void UI_GamepadProgression::Fill(float value) {
    if (icon) icon->SetFillAmount(value);
    // A fill of 0.5 changes the icon alone, while 1.0 colours the background as well.
    if (value >= 1.0f && bg) bg->SetColor(unlockColor);
}

} // namespace Holvane
