#pragma once
// Draws screen-space canvases into a picture in memory, the same triangles the GPU
// renderer draws: for headless screenshots and tests of what the UI looks like.
// World-space canvases need a camera and are left out.
#include "engine/core/Color.h"
#include "engine/render/IUiRenderer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class SoftwareUiRenderer final : public IUiRenderer {
public:
    SoftwareUiRenderer(int width, int height);

    void Clear(const Color& color);
    void DrawCanvas(const UiDrawList& list) override;

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Rows from the bottom up; y up like the screen.
    Color Pixel(int x, int y) const;
    // RGBA rows from the top down, as image files store them.
    std::vector<uint8_t> TopDownRgba() const;
    // False (with a log line) when the file cannot be written.
    bool SavePng(const std::string& path) const;

private:
    void Triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiTexture* texture);

    int _width;
    int _height;
    std::vector<float> _rgba; // straight alpha
};

} // namespace engine
