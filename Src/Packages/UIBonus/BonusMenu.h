#pragma once
// A panel that offers bonuses, one button each under its content; No thanks starts the level
// behind an interstitial.
#include "Src/Scripts/Menus/AMenu.h"

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

#include <memory>
#include <vector>

namespace engine {
class Button;
}

namespace Holvane {

class Bonus;
class BonusButton;

class BonusMenu : public AMenu {
public:
    engine::Ref<engine::Button> bNoThanks;
    // The buttons found under the content after the last display.
    const std::vector<engine::Ref<BonusButton>>& bonusBtn() const { return _bonusBtn; }

    void Display() override;
    void Hide() override;

protected:
    void Start() override;
    // Takes the loaded map's exclusions.
    virtual void SetupUI();
    BonusButton* AddBonusBtn(Bonus* bonus);
    void CleanOldBonuses();

    engine::Ref<engine::Transform> _content;
    std::shared_ptr<const engine::Template> _pfBonusButton;

private:
    friend struct BonusMenuReflection;
    void OnClickNoThanks();

    std::vector<engine::Ref<BonusButton>> _bonusBtn;
};

} // namespace Holvane
