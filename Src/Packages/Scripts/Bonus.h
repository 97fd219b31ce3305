#pragma once
// A bonus power that the player wins for a few rounds or for good; the bonus module switches
// it on at the start of each level it is running for.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/render/Sprite.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class UiSprite;
}

namespace Holvane {

class Bonus : public HVBehaviour {
public:
    // Only concrete bonuses are made.
    ~Bonus() override = 0;

    // Names the bonus everywhere: the module, the stored unlock, the maps' exclusions and
    // the translation of its label.
    std::string key;
    std::shared_ptr<const engine::UiSprite> sprite;
    int32_t cost = 0;

    // Rounds left; 0 is off, -1 for good. Not saved with templates.
    int32_t persistence() const { return _persistence; }
    void SetPersistence(int32_t rounds) { _persistence = rounds; }

    // Shows the controller's extra button with this bonus's icon; bonuses that do not use
    // the button replace these without calling them.
    virtual void Activate();
    virtual void Deactivate();

private:
    // The icon as a world sprite, for controllers whose extra button is a sprite renderer.
    const engine::Sprite& WorldSprite();

    int32_t _persistence = 0;
    std::optional<engine::Sprite> _worldSprite;
};

} // namespace Holvane
