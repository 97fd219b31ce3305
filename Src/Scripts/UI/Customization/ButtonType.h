#pragma once
// The kind of a skin button, carried for the level data.
#include <cstdint>

namespace Holvane {

enum class ButtonType : int32_t { Color = 0, Special = 1 };

} // namespace Holvane
