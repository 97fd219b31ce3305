#pragma once
// The unlock table: which won level grants which controller level, the entry the player is
// heading for, and the progress bar's fractions towards it.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Event.h"

#include <memory>
#include <vector>

namespace engine {
class UiSprite;
}

namespace Holvane {

class UnlockManager : public HVBehaviour {
public:
    struct Data {
        std::shared_ptr<const engine::UiSprite> sButton;
        int unlockLevel = 0;
        bool isReward = false;
        bool lockLevel = false;
        int gamepadLevel = 0;
    };
    // Where the bar starts and ends after the saved level's last win.
    struct Progress {
        float start = 0.0f;
        float end = 0.0f;
    };

    // Sorted by unlock level (ties keep their order) when the manager is created.
    std::vector<Data> buttons;

    int current() const { return _current; }
    bool hasPossibleUnlock() const { return _hasPossibleUnlock; }

    // Points `current` at the first entry at or beyond the saved level; past the last entry
    // only the flag changes.
    void UpdateCurrent();
    // Grants the controller level of the first entry completed by the level just won (the
    // saved level less one) when it is above the saved controller level.
    void UnlockGamepadLevel();
    // Whether UnlockGamepadLevel would grant a controller now: the unlock screen's title tells
    // a new controller from the next one.
    bool UnlocksOnNext() const;
    // A copy of a sorted entry; an empty entry, logged, for an index outside the table.
    Data GetUnlockDataById(int index) const;
    // The bar towards entry `current` for the saved level.
    Progress GetProgress() const;

protected:
    void OnCreated() override;
    void OnRemoved() override;

private:
    // The entry that the level just won completes with a controller not yet owned, if any.
    const Data* Granted() const;

    int _current = 0;
    bool _hasPossibleUnlock = false;
    engine::ListenerId _stateListener = 0;
};

} // namespace Holvane
