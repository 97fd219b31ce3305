#pragma once
// The widgets' own pictures, authored as vector descriptions and rasterised once.
#include <memory>

namespace engine {

class UiSprite;

class UiSprites {
public:
    // White, rounded corners, with a border for sliced images.
    static std::shared_ptr<const UiSprite> RoundedRect();
    static std::shared_ptr<const UiSprite> Circle();
    static std::shared_ptr<const UiSprite> Check();
    static std::shared_ptr<const UiSprite> ArrowDown();
};

} // namespace engine
