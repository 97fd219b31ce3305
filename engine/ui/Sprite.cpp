/*
 * Builds sprites from raw pixels, PNG bytes or vector descriptions, and loads them by resource
 * path. Load answers from a process-wide cache first, then tries the path as a .png and as a
 * .sprite file, and hands the bytes to FromPng or FromVector. PNG data is decoded, flipped to
 * bottom-up rows and passed to FromPixels, which checks the size and creates the texture. Failures
 * are logged here and come back as a null pointer, so callers must test the result.
 */
#include "engine/ui/Sprite.h"

#include "engine/core/Log.h"
#include "engine/ui/UiTexture.h"
#include "engine/ui/VectorSprite.h"

#include <stb/stb_image.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace engine {

namespace {

// The map holds owning pointers, so a loaded sprite outlives its last user. std::less<> lets Load
// search with a string_view without building a string.
std::map<std::string, std::shared_ptr<Sprite>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> cache;
    return cache;
}

// A resource path names a file inside the store and nothing else.
bool IsSafeResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos || path.find(':') != std::string_view::npos)
        return false;
    // Whole parts are compared, so "ui/../x" is refused while "ui/a..b" passes.
    for (const auto& part : std::filesystem::path(path))
        if (part == ".." || part == ".") return false;
    return true;
}

// False means the file could not be opened; an empty file still gives true, with `out` empty.
bool ReadFile(const std::filesystem::path& file, std::vector<uint8_t>& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

} // namespace

Sprite::Sprite(std::shared_ptr<UiTexture> texture, Rect pixelRect, glm::vec4 border, std::string name)
    : _texture(std::move(texture)), _rect(pixelRect), _border(border), _name(std::move(name)) {}

glm::vec4 Sprite::UvRect() const {
    float w = static_cast<float>(_texture->Width()), h = static_cast<float>(_texture->Height());
    return {_rect.x / w, _rect.y / h, (_rect.x + _rect.width) / w, (_rect.y + _rect.height) / h};
}

std::shared_ptr<Sprite> Sprite::FromPixels(int width, int height, std::vector<uint8_t> rgba, glm::vec4 border,
                                           std::string name) {
    // A 2 x 3 image needs exactly 24 bytes. Widening to size_t first keeps the product from
    // overflowing int.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        Log::Error("[Sprite] " + name + ": pixel data does not match its size");
        return nullptr;
    }
    auto texture = std::make_shared<UiTexture>(width, height, UiTextureFormat::Rgba8);
    texture->EditPixels() = std::move(rgba);
    texture->MarkChanged();
    Rect rect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    return std::make_shared<Sprite>(std::move(texture), rect, border, std::move(name));
}

std::shared_ptr<Sprite> Sprite::FromPng(std::span<const uint8_t> bytes, std::string name) {
    int w = 0, h = 0, channels = 0;
    // The final 4 asks stb for RGBA whatever the file holds, so `channels` plays no part in the
    // sizes below.
    stbi_uc* data = bytes.empty() ? nullptr
                                  : stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w,
                                                          &h, &channels, 4);
    if (!data) {
        Log::Error("[Sprite] " + name + " is not a readable image");
        return nullptr;
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(&rgba[(h - 1 - y) * row], data + y * row, row); // files run top down
    stbi_image_free(data);
    return FromPixels(w, h, std::move(rgba), {}, std::move(name));
}

std::shared_ptr<Sprite> Sprite::FromVector(std::string_view description, std::string name) {
    return VectorSprite::Rasterize(description, std::move(name));
}

std::shared_ptr<Sprite> Sprite::Load(std::string_view path) {
    auto& cache = Cache();
    // Only paths that passed the check below and loaded get in here, so a hit needs no second
    // check. Failures are not stored: the next call reads the disk and logs again.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    if (!IsSafeResourcePath(path)) {
        Log::Error("[Sprite] refused resource path \"" + std::string(path) + "\"");
        return nullptr;
    }
    std::filesystem::path base = std::filesystem::path(HOLVANE_ASSETS_DIR) / "Resources" / std::string(path);
    std::vector<uint8_t> bytes;
    std::shared_ptr<Sprite> sprite;
    std::string name(path);
    // The first file that opens decides: a .png that fails to decode does not fall back to
    // .sprite. The ending is appended, so "icon.v2" becomes "icon.v2.png".
    if (ReadFile(base.string() + ".png", bytes))
        sprite = FromPng(bytes, name);
    else if (ReadFile(base.string() + ".sprite", bytes))
        sprite =
            FromVector(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), name);
    else
        Log::Error("[Sprite] no sprite at \"" + name + "\"");
    if (sprite) cache.emplace(name, sprite);
    return sprite;
}

} // namespace engine
