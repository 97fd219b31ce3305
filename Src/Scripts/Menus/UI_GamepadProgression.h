#pragma once
// One regular controller on the controller screen: its picture filled as progress, a
// background that takes a colour once the controller is owned, and a lock mark.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Color.h"
#include "engine/core/Ref.h"

namespace engine {
class UiImage;
}

namespace Holvane {

class UI_GamepadProgression : public HVBehaviour {
public:
    engine::Ref<engine::UiImage> icon;
    engine::Ref<engine::UiImage> bg;
    engine::Ref<engine::UiImage> lockIcon;
    engine::Color unlockColor = engine::Color::White;
    // The regular controller level it stands for.
    int level = 0;

    // A full fill also colours the background, which nothing resets.
    void Fill(float value);
};

} // namespace Holvane
