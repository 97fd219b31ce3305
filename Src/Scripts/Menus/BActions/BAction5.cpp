/*
 * Answers a press with the controller's trigger and then a meteor shower, which gets this button's
 * own template, rate and launch time.
 */
#include "Src/Scripts/Menus/BActions/BAction5.h"

#include "Src/Scripts/Bonuses/MeteorBehaviour.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<BAction5>("BAction5")
                     .Base<BAction>()
                     .Field("_meteorTemplate", &BAction5::_meteorTemplate)
                     .Field("_rate", &BAction5::_rate)
                     .Field("_launchTime", &BAction5::_launchTime)
                     .Method("LaunchMeteor", &BAction5::LaunchMeteor);

} // namespace

void BAction5::Action() {
    // Fired before the launch is asked for, so the button animates whatever the cool-down decides.
    SetTrigger("PressAction5");
    LaunchMeteor();
}

void BAction5::LaunchMeteor() { MeteorBehaviour::LaunchShower(*this, _meteorTemplate, _rate, _launchTime); }

} // namespace Holvane
