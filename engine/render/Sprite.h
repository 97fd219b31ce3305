#pragma once
// A rectangle of a texture with its pivot, and how many of its pixels make one world unit.
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <memory>

namespace engine {

struct Sprite {
    std::shared_ptr<const Texture> texture;
    Vector4 rect{0.0f}; // x, y, width, height in pixels from the bottom-left; zero: the whole texture
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    Vector4 PixelRect() const {
        if (rect.z > 0.0f && rect.w > 0.0f) return rect;
        return texture ? Vector4(0.0f, 0.0f, texture->Width(), texture->Height()) : Vector4(0.0f);
    }
};

} // namespace engine
