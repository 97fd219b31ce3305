#pragma once
// One offered bonus: its translated name and icon, and the button that wins it, which stays
// usable only while the bonus is not running.
#include "Src/Packages/Scripts/Bonus.h"
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"

#include <cstdint>

namespace engine {
class Button;
class Text;
class UiImage;
} // namespace engine

namespace Holvane {

class BonusButton : public HVBehaviour {
public:
    engine::Ref<engine::Button> bActivate;
    engine::Ref<engine::Text> tName;
    engine::Ref<engine::UiImage> iIcon;

    Bonus* data() const { return _data.Get(); }
    void SetData(Bonus* bonus) { _data = engine::Ref<Bonus>(bonus); }

    virtual void SetupUI();
    virtual void UpdateUI();
    void UnlockBonus(int32_t persistence);
    void Setup(Bonus* bonus);

private:
    engine::Ref<Bonus> _data;
};

} // namespace Holvane
