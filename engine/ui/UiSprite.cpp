/*
 * Makes sprites from raw pixels, PNG bytes or a vector description, and registers the loader
 * through which the resource store creates them by path. PNG data is decoded and flipped here,
 * while vector text goes to VectorSprite, which hands its finished pixels back. Both routes end in
 * FromPixels, which checks the buffer size and creates the texture.
 */
#include "engine/ui/UiSprite.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/UiTexture.h"
#include "engine/ui/VectorSprite.h"

#include <stb_image.h>

#include <cstring>

namespace engine {

namespace {

// The copy is a temporary that lives until the FromPng call ends, so the span made from it stays
// valid.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The value matters little: initialising it runs the lambda, which registers the loader without
// any explicit call.
const bool loader = [] {
    Resources::AddLoader<UiSprite>({".png", ".sprite"},
                                   [](const Resources::File& file) -> std::shared_ptr<Resource> {
                                       std::string text;
                                       if (!file.ReadText(text)) return nullptr;
                                       if (file.extension == ".png")
                                           return UiSprite::FromPng(Bytes(text), file.Label());
                                       return UiSprite::FromVector(text, file.Label());
                                   });
    return true;
}();

} // namespace

UiSprite::UiSprite(std::shared_ptr<UiTexture> texture, Rect pixelRect, glm::vec4 border, std::string name)
    : _texture(std::move(texture)), _rect(pixelRect), _border(border), _name(std::move(name)) {}

// Pixels divided by the texture size: x 16 and width 32 in a texture 64 wide give u from 0.25 to
// 0.75.
glm::vec4 UiSprite::UvRect() const {
    float w = static_cast<float>(_texture->Width()), h = static_cast<float>(_texture->Height());
    return {_rect.x / w, _rect.y / h, (_rect.x + _rect.width) / w, (_rect.y + _rect.height) / h};
}

std::shared_ptr<UiSprite> UiSprite::FromPixels(int width, int height, std::vector<uint8_t> rgba,
                                               glm::vec4 border, std::string name) {
    // The cast comes first so that the product is computed in size_t and not in int. A 2 by 2
    // picture must bring exactly 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        Log::Error("[UiSprite] " + name + ": pixel data does not match its size");
        return nullptr;
    }
    auto texture = std::make_shared<UiTexture>(width, height, UiTextureFormat::Rgba8);
    texture->EditPixels() = std::move(rgba);
    texture->MarkChanged();
    Rect rect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    return std::make_shared<UiSprite>(std::move(texture), rect, border, std::move(name));
}

std::shared_ptr<UiSprite> UiSprite::FromPng(std::span<const uint8_t> bytes, std::string name) {
    int w = 0, h = 0, channels = 0;
    // Empty input never reaches the decoder. The final 4 asks for RGBA whatever channels the file
    // has, which the row size below relies on.
    stbi_uc* data = bytes.empty() ? nullptr
                                  : stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w,
                                                          &h, &channels, 4);
    if (!data) {
        Log::Error("[UiSprite] " + name + " is not a readable image");
        return nullptr;
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    size_t row = static_cast<size_t>(w) * 4;
    // Reverses the row order: with h = 3, file row 0 lands in row 2 and row 1 stays put.
    for (int y = 0; y < h; ++y)
        std::memcpy(&rgba[(h - 1 - y) * row], data + y * row, row); // files run top down
    stbi_image_free(data);
    return FromPixels(w, h, std::move(rgba), {}, std::move(name));
}

std::shared_ptr<UiSprite> UiSprite::FromVector(std::string_view description, std::string name) {
    return VectorSprite::Rasterize(description, std::move(name));
}

std::shared_ptr<const UiSprite> UiSprite::Load(std::string_view path) {
    return Resources::Load<UiSprite>(path);
}

} // namespace engine
