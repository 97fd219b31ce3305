#pragma once
// Every sound effect the game plays by name, and its recipe.
#include "Synth.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sfx {

std::vector<std::string> EffectNames();
// None for a name that has no recipe.
std::optional<Sound> Render(std::string_view name);

} // namespace sfx
