#pragma once
// A bonus fired with the controller's extra button; its power comes later, so for now it only
// shows the button with its icon while it is switched on.
#include "Src/Packages/Scripts/Bonus.h"

namespace Holvane {

class Meteor : public Bonus {};

} // namespace Holvane
