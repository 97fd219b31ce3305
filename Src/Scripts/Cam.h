#pragma once
// The camera's shake.
#include "Src/Scripts/Utils/HVBehaviour.h"

namespace Holvane {

class Cam : public HVBehaviour {};

} // namespace Holvane
