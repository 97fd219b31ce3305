#pragma once
// What drawing a canvas takes: one list of textured, coloured triangles per root canvas,
// already clipped by masks and in draw order. Blending is straight alpha (source alpha,
// one minus source alpha); a null texture is plain white; an Alpha8 texture is coverage
// that multiplies the vertex colour's alpha.
#include "engine/render/UiMesh.h"

#include <glm/vec2.hpp>

namespace engine {

class Canvas;
class UiTexture;

struct UiDrawCommand {
    const UiTexture* texture = nullptr;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct UiDrawList {
    const Canvas* canvas = nullptr;
    // Screen space: positions are pixels, origin at the lower-left corner, y up, over a
    // screen of `screenSize`. World space: positions are world coordinates.
    bool screenSpace = true;
    glm::vec2 screenSize{0.0f};
    int sortingOrder = 0;
    UiMesh mesh;
    std::vector<UiDrawCommand> commands;

    void Clear() {
        mesh.Clear();
        commands.clear();
    }
};

class IUiRenderer {
public:
    virtual ~IUiRenderer() = default;
    // Called once per root canvas, back to front: world-space canvases first, then the
    // screen-space ones by sorting order.
    virtual void DrawCanvas(const UiDrawList& list) = 0;
};

} // namespace engine
