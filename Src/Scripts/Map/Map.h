#pragma once
// The root of a level: its ordered steps, the step in play, and which on-screen controls
// and tutorial marker it asks for.
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <vector>

namespace Holvane {

class Step;

class Map : public HVBehaviour {
public:
    engine::Ref<engine::Transform> stepsParent;
    std::vector<engine::Ref<Step>> steps;
    engine::Ref<engine::GameObject> character;
    bool hideAction1 = false;
    bool hideAction2 = false;
    bool hideAction3 = false;
    bool hideAction4 = false;
    bool hideArrows = false;
    int activeCharacterCTA = -1;

    // -1 before play, then the step in play or being jumped to, then the number of steps.
    int actualStep() const { return _actualStep; }
    void SetActualStep(int step) { _actualStep = step; }
    // Null before the first step and after the last.
    Step* currentStep() const;

    // Activates the current step, or wins when none is left.
    void NextStep();
    void ResetLookAt();
    void UpgradeStep() { ++_actualStep; }

protected:
    void OnCreated() override;
    void Start() override;

private:
    void OnStateChange(Game::States state);
    void PlaceController();

    int _actualStep = -1;
};

} // namespace Holvane
