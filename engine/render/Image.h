#pragma once
// RGBA pixels in memory, 8 bits a channel, rows stored top to bottom. At() counts rows
// from the bottom, like screen positions (y up).
#include "engine/core/Color.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Image {
public:
    Image() = default;
    Image(int width, int height, Color fill = Color::Clear);

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Empty() const { return _width == 0 || _height == 0; }
    std::vector<uint8_t>& Pixels() { return _pixels; }
    const std::vector<uint8_t>& Pixels() const { return _pixels; }

    // Outside the image: transparent black.
    Color At(int x, int yUp) const;
    void Set(int x, int yUp, Color color);
    // Bottom-up rows (as the GPU reads them back) into this image's top-down order.
    static Image FromBottomUp(int width, int height, const uint8_t* rgba);

    // PNG on disk; false (and a log line) when it cannot be read or written.
    bool WritePng(const std::string& path) const;
    static bool ReadPng(const std::string& path, Image& out);

private:
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
};

} // namespace engine
