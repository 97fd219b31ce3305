#pragma once
// A bonus fired with the extra button: five meteors fall on and around the controlled enemy.
// One launch every `_rate` seconds.
#include "Src/Packages/Scripts/Bonus.h"

#include "engine/core/Template.h"

#include <memory>

namespace Holvane {

class Meteor : public Bonus {
public:
    std::shared_ptr<const engine::Template> _meteorTemplate;
    float _rate = 2.0f;
    // Game clock of the last launch; kept across levels, so the cool-down spans them.
    float _launchTime = 0.0f;

    void Activate() override;
    void Deactivate() override;
    void LaunchMeteor();
};

} // namespace Holvane
