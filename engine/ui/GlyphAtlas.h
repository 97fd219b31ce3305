#pragma once
// One coverage texture shared by every font: glyph bitmaps packed in shelves. It grows
// when full and starts over past its largest size. Its generation changes when earlier
// placements stop being valid; its stamp also when the texture grows (texture
// coordinates move), so texts rebuild their geometry.
#include "engine/ui/Rect.h"

#include <cstdint>
#include <memory>

namespace engine {

class UiTexture;

class GlyphAtlas {
public:
    static GlyphAtlas& Shared();

    GlyphAtlas(int width, int height, int maxHeight);
    ~GlyphAtlas();

    // Copies a bitmap whose rows run top down into free space; false when it cannot fit.
    bool Place(int width, int height, const uint8_t* topDown, Rect& where);
    void Clear();

    const UiTexture* Texture() const { return _texture.get(); }
    uint32_t Generation() const { return _generation; }
    uint32_t Stamp() const { return _stamp; }

private:
    std::unique_ptr<UiTexture> _texture;
    int _maxHeight;
    int _shelfY = 0;
    int _shelfHeight = 0;
    int _cursorX = 0;
    uint32_t _generation = 1;
    uint32_t _stamp = 1;
};

} // namespace engine
