#pragma once
// Where a DrawList is drawn: the OpenGL backend, or the null one of headless runs.
#include "engine/core/Color.h"
#include "engine/render/Image.h"
#include "engine/render/NullUiRenderer.h"

#include <functional>

namespace engine {

class DrawList;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Into the current framebuffer, sized by the list's view.
    virtual void Draw(const DrawList& list) = 0;
    // A frame with no camera.
    virtual void DrawEmpty(int width, int height, Color color) = 0;
    // Starts a frame of a window whose game area is the rectangle at (x, y) of the given size:
    // the rest of the window is cleared to black, and what follows draws into that area only.
    virtual void BeginFrame(int windowWidth, int windowHeight, int x, int y, int width, int height) {
        (void)windowWidth, (void)windowHeight, (void)x, (void)y, (void)width, (void)height;
    }
    // The frame just drawn (before it is presented), opaque; empty when there is none.
    virtual Image ReadPixels(int width, int height) = 0;
    // Waits until the GPU has done everything asked of it (for timing).
    virtual void Finish() {}
    // Draws the UI's canvases over the frame just drawn.
    virtual IUiRenderer& Ui() = 0;

    // What puts the canvases into Ui(): the UI module sets it, the display calls DrawUi
    // after the world.
    static void SetUiSource(std::function<void(IUiRenderer&)> source);
    void DrawUi();
};

class NullBackend final : public RenderBackend {
public:
    void Draw(const DrawList&) override { ++_frames; }
    void DrawEmpty(int, int, Color) override { ++_frames; }
    Image ReadPixels(int, int) override { return {}; }
    IUiRenderer& Ui() override { return _ui; }
    int Frames() const { return _frames; }

private:
    int _frames = 0;
    NullUiRenderer _ui;
};

} // namespace engine
