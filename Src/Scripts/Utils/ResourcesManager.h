#pragma once
// Chooses and loads the maps; created before the ordinary game components.
#include "Src/Scripts/Utils/HVBehaviour.h"

namespace Holvane {

class ResourcesManager : public HVBehaviour {};

} // namespace Holvane
