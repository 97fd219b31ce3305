#pragma once
// On a map's root: the keys of the bonuses that are neither offered nor switched on while
// that map is loaded.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include <string>
#include <vector>

namespace Holvane {

class ExcludeBonus : public HVBehaviour {
public:
    std::vector<std::string> bonuses;
};

} // namespace Holvane
