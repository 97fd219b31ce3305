#pragma once
// A picture for UI images: a rectangle of a texture, with an optional border (left,
// bottom, right, top, in pixels) that sliced images keep unstretched. The resource store
// loads it from a PNG file or from a vector description (.sprite) rasterised at load.
#include "engine/core/Resource.h"
#include "engine/ui/Rect.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UiTexture;

class UiSprite : public Resource {
public:
    UiSprite(std::shared_ptr<UiTexture> texture, Rect pixelRect, glm::vec4 border, std::string name);

    // RGBA rows from the bottom up.
    static std::shared_ptr<UiSprite> FromPixels(int width, int height, std::vector<uint8_t> rgba,
                                                glm::vec4 border, std::string name);
    // Null, with a log line, on data that does not decode.
    static std::shared_ptr<UiSprite> FromPng(std::span<const uint8_t> bytes, std::string name);
    static std::shared_ptr<UiSprite> FromVector(std::string_view description, std::string name);
    // From the resource store by path without extension: <path>.png or <path>.sprite.
    // Null with a log line when missing or bad.
    static std::shared_ptr<const UiSprite> Load(std::string_view path);

    const UiTexture* Texture() const { return _texture.get(); }
    const std::shared_ptr<UiTexture>& SharedTexture() const { return _texture; }
    const Rect& PixelRect() const { return _rect; }
    glm::vec2 Size() const { return _rect.Size(); }
    glm::vec4 Border() const { return _border; }
    // (u min, v min, u max, v max) in the texture.
    glm::vec4 UvRect() const;
    const std::string& Label() const { return _name; }

private:
    std::shared_ptr<UiTexture> _texture;
    Rect _rect;
    glm::vec4 _border;
    std::string _name;
};

} // namespace engine
