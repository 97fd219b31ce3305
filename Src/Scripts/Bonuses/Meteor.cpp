/*
 * Hooks the extra click to MeteorBehaviour's shared shower while the bonus is active, supplying
 * its own template, rate and launch clock.
 */
#include "Src/Scripts/Bonuses/Meteor.h"

#include "Src/Scripts/Bonuses/MeteorBehaviour.h"
#include "Src/Scripts/Player/Player.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<Meteor>("Meteor")
                     .Base<Bonus>()
                     .Field("_meteorTemplate", &Meteor::_meteorTemplate)
                     .Field("_rate", &Meteor::_rate)
                     .Field("_launchTime", &Meteor::_launchTime)
                     .Method("LaunchMeteor", &Meteor::LaunchMeteor);

} // namespace

void Meteor::Activate() {
    Bonus::Activate();
    if (Player* p = player()) {
        // Clears an earlier subscription, so activating twice still leaves one call per click.
        p->OnClickExtra.UnsubscribeAll(this);
        p->OnClickExtra.Subscribe(this, &Meteor::LaunchMeteor);
    }
}

void Meteor::Deactivate() {
    Bonus::Deactivate();
    if (Player* p = player()) p->OnClickExtra.UnsubscribeAll(this);
}

// `_launchTime` goes by reference: LaunchShower checks the cool-down against it and writes the new
// launch time back.
void Meteor::LaunchMeteor() { MeteorBehaviour::LaunchShower(*this, _meteorTemplate, _rate, _launchTime); }

} // namespace Holvane
