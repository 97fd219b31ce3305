#include "Src/Scripts/Menus/MenuGame.h"

#include "Src/Scripts/Game.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Menus/ScreenTexts.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Utils/DataManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

namespace Holvane {

namespace {

const auto reg = engine::Reflect<MenuGame>("MenuGame")
                     .Base<AMenu>()
                     .Field("bBack", &MenuGame::bBack)
                     .Field("bSkip", &MenuGame::bSkip)
                     .Field("Action1", &MenuGame::Action1)
                     .Field("Action2", &MenuGame::Action2)
                     .Field("Action3", &MenuGame::Action3)
                     .Field("Action4", &MenuGame::Action4)
                     .Field("Arrows", &MenuGame::Arrows)
                     .Field("controllerButtonsContainer", &MenuGame::controllerButtonsContainer)
                     .Field("tutorialInfinite", &MenuGame::tutorialInfinite)
                     .Field("tutorialSwipe", &MenuGame::tutorialSwipe)
                     .Field("tutorialWalk", &MenuGame::tutorialWalk)
                     .Field("tLevel", &MenuGame::tLevel)
                     .Field("tStep", &MenuGame::tStep)
                     .Method("ShowTutorialInfinite", &MenuGame::ShowTutorialInfinite)
                     .Method("HideElements", &MenuGame::HideElements);

constexpr float TUTORIAL_DELAY = 3.0f;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

} // namespace

void MenuGame::Start() {
    Bind(bBack, [this] {
        AfterInterstitial([this] {
            if (game()) game()->SetState(Game::States::Home);
        });
    });
    Bind(bSkip, [this] {
        AfterRewarded([this] {
            if (game()) game()->SetState(Game::States::Win);
        });
    });
    SetActive(controllerButtonsContainer, false);
}

void MenuGame::Display() {
    AMenu::Display();
    ScreenTexts::SetLevel(tLevel.Get(), dataManager(), 0);
    _shownStep = -2;
    // Level 1 teaches walking a held enemy off the edge, level 2 aiming at a free one: their
    // hint shows at once; later levels remind of the swipe after a while.
    const int level = dataManager() ? dataManager()->GetLevel() : 0;
    SetActive(tutorialWalk, level == 1);
    SetActive(tutorialSwipe, level != 1);
    if (level == 1 || level == 2) {
        ShowTutorialInfinite();
        return;
    }
    SetActive(tutorialInfinite, false);
    Invoke("ShowTutorialInfinite", TUTORIAL_DELAY);
}

// The swipe reminder tells how to take an enemy: while one is held it would only mislead, so
// it waits its delay again. Level 1's walk hint is about the held enemy and always shows.
bool MenuGame::SwipeReminderOutOfPlace() const {
    const Player* p = player();
    return tutorialSwipe && tutorialSwipe->ActiveSelf() && p && p->Target();
}

void MenuGame::ShowTutorialInfinite() {
    if (SwipeReminderOutOfPlace()) {
        Invoke("ShowTutorialInfinite", TUTORIAL_DELAY);
        return;
    }
    SetActive(tutorialInfinite, true);
    const Map* map = game() ? game()->map() : nullptr;
    _hintStep = map ? map->actualStep() : -1;
}

void MenuGame::HideElements(Map* map) {
    if (!map) return;
    SetActive(Action1, !map->hideAction1);
    SetActive(Action2, !map->hideAction2);
    SetActive(Action3, !map->hideAction3);
    SetActive(Action4, !map->hideAction4);
    for (const auto& arrow : Arrows)
        SetActive(arrow, !map->hideArrows);
}

void MenuGame::Update() {
    Map* map = game() ? game()->map() : nullptr;
    if (!map) return;
    // The hint belongs to the step it was shown on and goes once that step is done.
    if (tutorialInfinite && tutorialInfinite->ActiveSelf()) {
        if (map->actualStep() != _hintStep) {
            SetActive(tutorialInfinite, false);
        } else if (SwipeReminderOutOfPlace()) {
            SetActive(tutorialInfinite, false);
            Invoke("ShowTutorialInfinite", TUTORIAL_DELAY);
        }
    }
    if (!tStep) return;
    const int steps = static_cast<int>(map->steps.size());
    const int step = std::clamp(map->actualStep(), 0, std::max(steps - 1, 0));
    if (step == _shownStep && steps == _shownSteps) return;
    _shownStep = step;
    _shownSteps = steps;
    tStep->SetText(ScreenTexts::Translate("STEP") + " " + std::to_string(step + 1) + " / " +
                   std::to_string(steps));
}

} // namespace Holvane
