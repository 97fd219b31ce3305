#pragma once
// The orders a caller asks an enemy's permission for before it gives the matching command.
namespace Holvane {

enum class PlayerActions : int { None = 0, Move = 1, Jump = 2, Scale = 4, Attack = 8, Interact = 16 };

constexpr bool HasAnyFlag(PlayerActions action, int mask) { return (static_cast<int>(action) & mask) != 0; }

} // namespace Holvane
