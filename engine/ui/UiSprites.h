#pragma once
// The widgets' own pictures, authored as vector descriptions and rasterised once.
#include <memory>

namespace engine {

class Sprite;

class UiSprites {
public:
    // White, rounded corners, with a border for sliced images.
    static std::shared_ptr<const Sprite> RoundedRect();
    static std::shared_ptr<const Sprite> Circle();
    static std::shared_ptr<const Sprite> Check();
    static std::shared_ptr<const Sprite> ArrowDown();
};

} // namespace engine
