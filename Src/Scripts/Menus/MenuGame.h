#pragma once
// The in-level screen: Back behind an interstitial, Skip behind a rewarded video, the
// tutorial hint and the controls a map may hide.
#include "Src/Scripts/Menus/AMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <vector>

namespace Holvane {

class Map;

class MenuGame : public AMenu {
public:
    engine::Ref<engine::Button> bBack;
    engine::Ref<engine::Button> bSkip;
    engine::Ref<engine::GameObject> Action1;
    engine::Ref<engine::GameObject> Action2;
    engine::Ref<engine::GameObject> Action3;
    engine::Ref<engine::GameObject> Action4;
    std::vector<engine::Ref<engine::GameObject>> Arrows;
    engine::Ref<engine::GameObject> controllerButtonsContainer;
    engine::Ref<engine::GameObject> tutorialInfinite;
    // The hint's two faces, inside it: aim by swiping, or walk the held enemy forward.
    engine::Ref<engine::GameObject> tutorialSwipe;
    engine::Ref<engine::GameObject> tutorialWalk;
    // "LEVEL n" and "STEP i / n" of the level in play.
    engine::Ref<engine::Text> tLevel;
    engine::Ref<engine::Text> tStep;

    // Shows the screen; the hint at once on levels 1 and 2, three seconds of game time later on
    // the others.
    void Display() override;
    void ShowTutorialInfinite();
    // Each control shows exactly when the map does not hide it.
    void HideElements(Map* map);

protected:
    void Start() override;
    void Update() override;

private:
    bool SwipeReminderOutOfPlace() const;
    int _shownStep = -2;
    int _hintStep = -1;
    int _shownSteps = -1;
};

} // namespace Holvane
