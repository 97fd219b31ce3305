/*
 * Rasterises the widgets' pictures from embedded JSON. Each accessor keeps its sprite in a
 * function-local static, so the work happens at the first call and later calls share the same
 * object; a null result would be kept as well.
 */
#include "engine/ui/UiSprites.h"

#include "engine/ui/UiSprite.h"

namespace engine {

namespace {

std::shared_ptr<const UiSprite> Make(const char* description, const char* name) {
    return UiSprite::FromVector(description, name);
}

} // namespace

std::shared_ptr<const UiSprite> UiSprites::RoundedRect() {
    // The 32-pixel border holds the whole 28-pixel corner, leaving the middle 32 of 96 pixels to
    // stretch.
    static auto sprite = Make(R"({"size": [96, 96], "border": [32, 32, 32, 32],
        "shapes": [{"shape": "rect", "rect": [0, 0, 96, 96], "radius": 28}]})",
                              "UI/RoundedRect");
    return sprite;
}

std::shared_ptr<const UiSprite> UiSprites::Circle() {
    // Radius 63 of a possible 64 leaves a pixel for the soft edge.
    static auto sprite = Make(R"({"size": [128, 128],
        "shapes": [{"shape": "circle", "center": [64, 64], "radius": 63}]})",
                              "UI/Circle");
    return sprite;
}

std::shared_ptr<const UiSprite> UiSprites::Check() {
    static auto sprite = Make(R"({"size": [128, 128],
        "shapes": [{"shape": "line", "points": [[22, 66], [52, 34], [106, 96]], "width": 18}]})",
                              "UI/Check");
    return sprite;
}

std::shared_ptr<const UiSprite> UiSprites::ArrowDown() {
    // Y points up here, so the corner at y 32 is the tip.
    static auto sprite = Make(R"({"size": [128, 128],
        "shapes": [{"shape": "polygon", "points": [[16, 88], [112, 88], [64, 32]]}]})",
                              "UI/ArrowDown");
    return sprite;
}

} // namespace engine
