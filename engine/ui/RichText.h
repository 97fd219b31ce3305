#pragma once
// The rich-text subset: <b>...</b>, <color=#RRGGBB(AA) or a name>...</color> and
// <size=N>...</size>, nested. A tag that is malformed, unknown or closes nothing stays in
// the text as written.
#include "engine/core/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct RichSpan {
    std::string text;
    bool bold = false;
    std::optional<Color> color;
    std::optional<float> size;
};

class RichText {
public:
    static std::vector<RichSpan> Parse(std::string_view text);
    // Without tags: what the text reads as.
    static std::string Strip(std::string_view text);
};

} // namespace engine
