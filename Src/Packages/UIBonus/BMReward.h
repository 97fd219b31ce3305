#pragma once
// The game's bonus offer on the home screen: up to two bonuses that are not running, picked
// at random, each won for a few rounds by watching a rewarded video. While it is open it
// stands in for the home screen's Play button.
#include "Src/Packages/UIBonus/BonusMenu.h"

#include <cstdint>

namespace engine {
class Button;
}

namespace Holvane {

class BMReward : public BonusMenu {
public:
    // Rounds given with a won bonus; -1 would give each for good.
    int32_t persistence = 2;

    // Closes itself at once on the first level, while a bonus runs, or with nothing to offer.
    void Display() override;
    void Hide() override;

protected:
    void SetupUI() override;
    // No thanks gives way to Play once a bonus is won.
    void OnClickBonus();

private:
    void OnClickOffer(BonusButton* button);
    void ShowPlay(bool shown) const;
};

} // namespace Holvane
