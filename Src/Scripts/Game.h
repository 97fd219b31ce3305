#pragma once
// The game's state machine: its screens, the current map and the play states.
#include "Src/Scripts/Utils/HVBehaviour.h"

namespace Holvane {

class Game : public HVBehaviour {};

} // namespace Holvane
