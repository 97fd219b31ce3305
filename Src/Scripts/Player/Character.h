#pragma once
// A controller model: for now its tutorial markers.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Holvane {

class Character : public HVBehaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> CTAs;
};

} // namespace Holvane
