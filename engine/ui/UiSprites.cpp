#include "engine/ui/UiSprites.h"

#include "engine/ui/Sprite.h"

namespace engine {

namespace {

std::shared_ptr<const Sprite> Make(const char* description, const char* name) {
    return Sprite::FromVector(description, name);
}

} // namespace

std::shared_ptr<const Sprite> UiSprites::RoundedRect() {
    static auto sprite = Make(R"({"size": [96, 96], "border": [32, 32, 32, 32],
        "shapes": [{"shape": "rect", "rect": [0, 0, 96, 96], "radius": 28}]})",
                              "UI/RoundedRect");
    return sprite;
}

std::shared_ptr<const Sprite> UiSprites::Circle() {
    static auto sprite = Make(R"({"size": [128, 128],
        "shapes": [{"shape": "circle", "center": [64, 64], "radius": 63}]})",
                              "UI/Circle");
    return sprite;
}

std::shared_ptr<const Sprite> UiSprites::Check() {
    static auto sprite = Make(R"({"size": [128, 128],
        "shapes": [{"shape": "line", "points": [[22, 66], [52, 34], [106, 96]], "width": 18}]})",
                              "UI/Check");
    return sprite;
}

std::shared_ptr<const Sprite> UiSprites::ArrowDown() {
    static auto sprite = Make(R"({"size": [128, 128],
        "shapes": [{"shape": "polygon", "points": [[16, 88], [112, 88], [64, 32]]}]})",
                              "UI/ArrowDown");
    return sprite;
}

} // namespace engine
