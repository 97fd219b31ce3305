/*
 * Packs glyph bitmaps left to right into horizontal shelves of one alpha texture. Place uses the
 * current shelf, then a new one, then a taller texture; it doesn't clear by itself, so after a
 * false only Clear makes room, and that drops earlier placements.
 */
#include "engine/ui/GlyphAtlas.h"

#include "engine/render/UiTexture.h"

#include <algorithm>

namespace engine {

namespace {
constexpr int kPadding = 1; // keeps bilinear sampling from bleeding between glyphs
}

GlyphAtlas& GlyphAtlas::Shared() {
    static GlyphAtlas atlas(1024, 1024, 4096);
    return atlas;
}

GlyphAtlas::GlyphAtlas(int width, int height, int maxHeight)
    : _texture(std::make_unique<UiTexture>(width, height, UiTextureFormat::Alpha8)), _maxHeight(maxHeight) {}

GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::Clear() {
    std::fill(_texture->EditPixels().begin(), _texture->EditPixels().end(), 0);
    _texture->MarkChanged();
    _shelfY = _shelfHeight = _cursorX = 0;
    ++_generation;
    ++_stamp;
}

bool GlyphAtlas::Place(int width, int height, const uint8_t* topDown, Rect& where) {
    int w = width + kPadding, h = height + kPadding;
    if (w > _texture->Width() || h > _maxHeight) return false;
    // A glyph 30 wide takes 31 with padding; at cursor 1000 of 1024 it opens the next shelf.
    if (_cursorX + w > _texture->Width()) {
        _shelfY += _shelfHeight;
        _shelfHeight = 0;
        _cursorX = 0;
    }
    if (_shelfY + h > _texture->Height()) {
        if (_shelfY + h > _maxHeight) return false;
        // The height at least doubles unless capped; the check above ensures that even the capped
        // height holds this shelf.
        _texture->Resize(_texture->Width(),
                         std::min(_maxHeight, std::max(_texture->Height() * 2, _shelfY + h)));
        ++_stamp; // normalised coordinates of earlier glyphs moved
    }
    auto& pixels = _texture->EditPixels();
    int stride = _texture->Width();
    // Rows are copied in reverse, so the glyph's bottom row gets the lowest y.
    for (int y = 0; y < height; ++y)
        std::copy_n(topDown + static_cast<size_t>(height - 1 - y) * width, width,
                    &pixels[static_cast<size_t>(_shelfY + y) * stride + _cursorX]);
    _texture->MarkChanged();
    where = {static_cast<float>(_cursorX), static_cast<float>(_shelfY), static_cast<float>(width),
             static_cast<float>(height)};
    _cursorX += w;
    _shelfHeight = std::max(_shelfHeight, h);
    return true;
}

} // namespace engine
