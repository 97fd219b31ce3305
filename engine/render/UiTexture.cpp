/*
 * Stores UI pixels with an id and a version, and collects the ids of destroyed textures until
 * TakeRetired hands them over. Sizes are raised to at least 1 by 1, so a new buffer holds at least
 * one pixel.
 */
#include "engine/render/UiTexture.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
uint64_t nextId = 0;
// Never destroyed: textures held by other statics die after it would.
std::vector<uint64_t>& Retired() {
    static auto* ids = new std::vector<uint64_t>();
    return *ids;
}
} // namespace

UiTexture::UiTexture(int width, int height, UiTextureFormat format)
    : _width(std::max(width, 1)), _height(std::max(height, 1)), _format(format), _id(++nextId),
      _pixels(static_cast<size_t>(_width) * _height * BytesPerPixel(), 0) {}

UiTexture::~UiTexture() { Retired().push_back(_id); }

void UiTexture::Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    std::vector<uint8_t> grown(static_cast<size_t>(width) * height * BytesPerPixel(), 0);
    // Rows are copied one by one because their start shifts with the width. From 4 by 4 to 8 by 2,
    // two rows of 4 pixels survive and the rest is zero.
    int rows = std::min(height, _height);
    size_t rowBytes = static_cast<size_t>(std::min(width, _width)) * BytesPerPixel();
    for (int y = 0; y < rows; ++y)
        std::memcpy(&grown[static_cast<size_t>(y) * width * BytesPerPixel()],
                    &_pixels[static_cast<size_t>(y) * _width * BytesPerPixel()], rowBytes);
    _pixels = std::move(grown);
    _width = width;
    _height = height;
    MarkChanged();
}

std::vector<uint64_t> UiTexture::TakeRetired() {
    std::vector<uint64_t> out;
    // Swapping empties the list, so each id is reported once.
    out.swap(Retired());
    return out;
}

} // namespace engine
