#include "Src/Scripts/Bonuses/Meteor.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<Meteor>("Meteor").Base<Bonus>();

} // namespace

} // namespace Holvane
