#pragma once
// The meteor button: five meteors on and around the controlled enemy, one launch every
// `_rate` seconds of game time.
#include "Src/Scripts/Menus/BActions/BAction.h"

#include "engine/core/Template.h"

#include <memory>

namespace Holvane {

class BAction5 : public BAction {
public:
    std::shared_ptr<const engine::Template> _meteorTemplate;
    float _rate = 2.0f;
    // Game clock of the last launch; kept across levels, so the cool-down spans them.
    float _launchTime = 0.0f;

    void Action() override;
    void LaunchMeteor();
};

} // namespace Holvane
