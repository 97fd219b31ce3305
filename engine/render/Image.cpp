/*
 * Holds a block of RGBA pixels and converts between it and float colours, bottom-up coordinates
 * and PNG files. Since the top row is stored first, At, Set and FromBottomUp flip the row, while
 * the PNG functions pass the block straight through because the library uses the same order. The
 * constructor sizes the buffer to width times height times four, which the indexing and the copies
 * depend on.
 */
#include "engine/render/Image.h"

#include "engine/core/Log.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// Clamps first, so values outside [0, 1] saturate instead of wrapping; 0.5 becomes 127.5 and
// rounds to 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

} // namespace

// Negative sizes become 0. The buffer is sized from the clamped members, which works because they
// are declared before it.
Image::Image(int width, int height, Color fill)
    : _width(std::max(0, width)), _height(std::max(0, height)),
      _pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4) {
    for (size_t i = 0; i < _pixels.size(); i += 4) {
        _pixels[i] = ToByte(fill.r);
        _pixels[i + 1] = ToByte(fill.g);
        _pixels[i + 2] = ToByte(fill.b);
        _pixels[i + 3] = ToByte(fill.a);
    }
}

Color Image::At(int x, int yUp) const {
    if (x < 0 || yUp < 0 || x >= _width || yUp >= _height) return Color::Clear;
    // In an image 10 wide and 4 high, x = 2 and yUp = 0 is stored row 3, so byte (3 * 10 + 2) * 4
    // = 128.
    size_t i =
        (static_cast<size_t>(_height - 1 - yUp) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4;
    return {_pixels[i] / 255.0f, _pixels[i + 1] / 255.0f, _pixels[i + 2] / 255.0f, _pixels[i + 3] / 255.0f};
}

void Image::Set(int x, int yUp, Color c) {
    if (x < 0 || yUp < 0 || x >= _width || yUp >= _height) return;
    size_t i =
        (static_cast<size_t>(_height - 1 - yUp) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4;
    _pixels[i] = ToByte(c.r);
    _pixels[i + 1] = ToByte(c.g);
    _pixels[i + 2] = ToByte(c.b);
    _pixels[i + 3] = ToByte(c.a);
}

Image Image::FromBottomUp(int width, int height, const uint8_t* rgba) {
    Image image(width, height);
    size_t row = static_cast<size_t>(image._width) * 4;
    for (int y = 0; y < image._height; ++y)
        std::memcpy(image._pixels.data() + static_cast<size_t>(y) * row,
                    rgba + static_cast<size_t>(image._height - 1 - y) * row, row);
    return image;
}

bool Image::WritePng(const std::string& path) const {
    if (Empty()) {
        Log::Error("[Image] nothing to write to " + path);
        return false;
    }
    // Encoded in memory and written here, since the library's own file writer never looks at
    // whether its writes or the close went through (a full disk would pass as written).
    std::vector<unsigned char> png;
    // The encoder may call this more than once, so each block is appended.
    auto collect = [](void* context, void* data, int size) {
        auto* bytes = static_cast<unsigned char*>(data);
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(collect, &png, _width, _height, 4, _pixels.data(), _width * 4)) {
        Log::Error("[Image] cannot encode " + path);
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool opened = file != nullptr;
    const int openError = opened ? 0 : errno;
    bool written = file && std::fwrite(png.data(), 1, png.size(), file) == png.size();
    int writeError = written ? 0 : errno;
    // Closing flushes buffered bytes, so it can fail after a good write. An earlier write error is
    // kept over one from the close.
    if (opened && std::fclose(file) != 0 && written) {
        written = false;
        writeError = errno;
    }
    if (!written) {
        Log::Error("[Image] cannot write " + path + ": " + std::strerror(opened ? writeError : openError));
        return false;
    }
    return true;
}

bool Image::ReadPng(const std::string& path, Image& out) {
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels expands the file's pixels to RGBA, so the copy below has the right
    // size. On failure `out` is left untouched.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::Error("[Image] cannot read " + path + ": " +
                   (stbi_failure_reason() ? stbi_failure_reason() : "?"));
        return false;
    }
    out = Image(w, h);
    std::memcpy(out._pixels.data(), data, out._pixels.size());
    stbi_image_free(data);
    return true;
}

} // namespace engine
