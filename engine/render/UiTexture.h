#pragma once
// Pixels that the UI draws with, kept on the CPU. Rows run from the bottom up, like the
// screen. The renderer uploads a texture by id and again whenever its version changes.
#include <cstdint>
#include <vector>

namespace engine {

enum class UiTextureFormat { Rgba8, Alpha8 };

class UiTexture {
public:
    UiTexture(int width, int height, UiTextureFormat format);
    ~UiTexture();
    UiTexture(const UiTexture&) = delete;
    UiTexture& operator=(const UiTexture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    UiTextureFormat Format() const { return _format; }
    int BytesPerPixel() const { return _format == UiTextureFormat::Rgba8 ? 4 : 1; }
    uint64_t Id() const { return _id; }
    uint64_t Version() const { return _version; }

    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    // Write access; call MarkChanged when done.
    std::vector<uint8_t>& EditPixels() { return _pixels; }
    void MarkChanged() { ++_version; }
    // Grows or shrinks, keeping the rows that still fit.
    void Resize(int width, int height);

    // Ids of textures destroyed since the last call, so the renderer can free them.
    static std::vector<uint64_t> TakeRetired();

private:
    int _width;
    int _height;
    UiTextureFormat _format;
    uint64_t _id;
    uint64_t _version = 1;
    std::vector<uint8_t> _pixels;
};

} // namespace engine
