#pragma once
// OpenGL 3.3 core (or OpenGL ES 3.0) backend. Needs a current context; the shaders are
// written to the subset both accept and get the matching version line. Meshes and
// textures are uploaded on first use and again when their version changes; opaque
// batches are drawn instanced. It also draws the UI's canvases over the frame: blended,
// without depth, world-space ones through the view the frame was drawn with.
#include "engine/render/RenderBackend.h"

#include <memory>
#include <string>

namespace engine {

class GlBackend final : public RenderBackend, public IUiRenderer {
public:
    GlBackend();
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    // Compiles the shaders for the current context; false (and a log line) on failure.
    bool Init();
    bool IsEs() const;
    // "OpenGL ES 3.2 / llvmpipe ..." for the log.
    std::string Describe() const;

    void Draw(const DrawList& list) override;
    void DrawEmpty(int width, int height, Color color) override;
    void BeginFrame(int windowWidth, int windowHeight, int x, int y, int width, int height) override;
    Image ReadPixels(int width, int height) override;
    void Finish() override;
    IUiRenderer& Ui() override { return *this; }
    void DrawCanvas(const UiDrawList& list) override;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace engine
