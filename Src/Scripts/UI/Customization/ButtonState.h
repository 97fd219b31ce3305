#pragma once
// The state of a skin button; saved as an integer in the skin arrays.
#include <cstdint>

namespace Holvane {

enum class ButtonState : int32_t { Locked = 0, Unlocked = 1, Selected = 2 };

} // namespace Holvane
