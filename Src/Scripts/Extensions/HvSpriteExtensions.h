#pragma once
// Sprite copies over their own texture.
#include "engine/render/Sprite.h"

class HvSpriteExtensions {
public:
    HvSpriteExtensions() = delete;

    // The whole duplicated texture, pivot at the centre.
    static engine::Sprite Duplicate(const engine::Sprite& sprite);
};
