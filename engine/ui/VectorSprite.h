#pragma once
// Icons authored as text: a JSON description of shapes, rasterised with anti-aliased
// edges when loaded. Coordinates are pixels, origin at the lower-left corner, y up.
//
//   { "size": [128, 128], "border": [l, b, r, t],
//     "shapes": [
//       { "shape": "rect", "rect": [x, y, w, h], "radius": 24, "color": "#FFFFFF" },
//       { "shape": "circle", "center": [x, y], "radius": 30, "color": [1, 0, 0, 1] },
//       { "shape": "polygon", "points": [[x, y], [x, y], [x, y]] },
//       { "shape": "star", "center": [x, y], "points": 5, "outer": 50, "inner": 22, "rotation": 0 },
//       { "shape": "arrow", "from": [x, y], "to": [x, y], "width": 16, "head": 40, "headWidth": 48 },
//       { "shape": "line", "points": [[x, y], [x, y]], "width": 12 } ] }
//
// Every shape takes "color" (default white) and "stroke" (outline width; filled when
// absent). Shapes are painted in order, each over the ones before.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class UiSprite;

class VectorSprite {
public:
    // Null, with a log line naming the problem, on a description that does not parse.
    static std::shared_ptr<UiSprite> Rasterize(std::string_view description, std::string name);
};

} // namespace engine
