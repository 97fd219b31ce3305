#pragma once
// The game's values kept on the device between runs.
#include "Src/Scripts/Utils/HVBehaviour.h"

namespace Holvane {

class DataManager : public HVBehaviour {};

} // namespace Holvane
