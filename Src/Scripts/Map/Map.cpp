/*
 * Runs a level as an index into an ordered list of steps. Creation collects the steps and
 * subscribes to the game's state, Start places the controller at the first step, and entering
 * Playing advances the index and activates the step there. After that the steps drive the map:
 * Step::EndStep raises the index and invokes NextStep by its registered name, until the index
 * passes the last step and the game is won.
 */
#include "Src/Scripts/Map/Map.h"

#include "Src/Scripts/Game.h"
#include "Src/Scripts/Map/Step.h"
#include "Src/Scripts/Menus/AMenu.h"
#include "Src/Scripts/Player/Character.h"
#include "Src/Scripts/Player/Player.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<Map>("Map")
                     .Base<HVBehaviour>()
                     .Field("stepsParent", &Map::stepsParent)
                     .Field("character", &Map::character)
                     .Field("hideAction1", &Map::hideAction1)
                     .Field("hideAction2", &Map::hideAction2)
                     .Field("hideAction3", &Map::hideAction3)
                     .Field("hideAction4", &Map::hideAction4)
                     .Field("hideArrows", &Map::hideArrows)
                     .Field("activeCharacterCTA", &Map::activeCharacterCTA)
                     .Method("NextStep", &Map::NextStep)
                     .Method("ResetLookAt", &Map::ResetLookAt)
                     .Method("UpgradeStep", &Map::UpgradeStep);

// Added along the world axes, not turned with the step: a first step at (2, 0, 5) puts the
// controller at (2, 1.5, 6).
const glm::vec3 START_OFFSET{0.0f, 1.5f, 1.0f};

} // namespace

void Map::OnCreated() {
    HVBehaviour::OnCreated();
    // Found steps are appended after those already in the list, and list order is the order of
    // play.
    if (stepsParent)
        for (Step* step : stepsParent->GetComponentsInChildren<Step>())
            steps.emplace_back(step);
    if (steps.empty())
        engine::Log::Error("[Map] " + Name() + " has no step; the controller has nowhere to go");
    if (game()) game()->onStateChange.Subscribe(this, [this](Game::States state) { OnStateChange(state); });
}

void Map::Start() { PlaceController(); }

void Map::PlaceController() {
    Character* controller = player() ? player()->character.Get() : nullptr;
    if (!controller || steps.empty() || !steps.front()) return;
    engine::Transform* first = steps.front()->GetTransform();
    controller->GetTransform()->SetPosition(first->Position() + START_OFFSET);
    controller->GetTransform()->SetRotation(first->Rotation());
    // The default -1 shows no marker. With three CTAs the valid values are 0 to 2, and others are
    // ignored.
    if (activeCharacterCTA >= 0 && activeCharacterCTA < static_cast<int>(controller->CTAs.size()))
        if (auto& marker = controller->CTAs[static_cast<size_t>(activeCharacterCTA)]) marker->SetActive(true);
}

void Map::OnStateChange(Game::States state) {
    // A replaced map lives on until the end of its frame and must not play.
    if (state != Game::States::Playing || !game() || game()->map() != this) return;
    // Every map sets the controls, so a map without hide flags does not inherit the last one's.
    Game::CallIfPresent(game()->menuGame.Get(), "HideElements", static_cast<engine::Object*>(this));
    // The index starts at -1, so the first entry into Playing makes it 0 and the call below
    // activates the first step.
    ++_actualStep;
    NextStep();
}

Step* Map::currentStep() const {
    // The range is tested before the cast to size_t, which would turn -1 into a huge index. A step
    // destroyed since creation also gives null.
    if (_actualStep < 0 || _actualStep >= static_cast<int>(steps.size())) return nullptr;
    return steps[static_cast<size_t>(_actualStep)].Get();
}

void Map::NextStep() {
    // With three steps, 0 to 2 activate a step and 3 goes on to the win. The size is cast to int
    // so that an empty list gives -1 here instead of wrapping around.
    if (_actualStep <= static_cast<int>(steps.size()) - 1) {
        if (Step* step = currentStep()) step->Activation();
        return;
    }
    // NextStep can arrive a second after the step ended, so a game that has left Playing in the
    // meantime is not turned into a win.
    if (game() && game()->state() == Game::States::Playing) game()->SetState(Game::States::Win);
}

void Map::ResetLookAt() {
    for (auto& step : steps)
        if (step) step->ResetEnemyLookAt();
}

} // namespace Holvane
