#pragma once
// The player: laser aim, mind control of an enemy, the controller's actions.
#include "Src/Scripts/Utils/HVBehaviour.h"

namespace Holvane {

class Player : public HVBehaviour {};

} // namespace Holvane
