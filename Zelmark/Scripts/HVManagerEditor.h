#pragma once
// The authoring tools' companion of the kit object; it sits beside an HVManager and does
// nothing in the running game.
#include "engine/core/Behaviour.h"

namespace Holvane::Zelmark {

class HVManagerEditor : public engine::Behaviour {};

} // namespace Holvane::Zelmark
