#pragma once
// An empty component of the game's family.
#include "Src/Scripts/Utils/HVBehaviour.h"

namespace Holvane {

class Shortcut : public HVBehaviour {};

} // namespace Holvane
