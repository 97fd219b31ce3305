#pragma once
// A sprite in the world: a textured rectangle in the transform's XY plane, tinted by
// `color` (times the material's colour when there is one), alpha-blended.
#include "engine/core/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    Sprite sprite;
    Color color = Color::White;
    bool flipX = false;
    bool flipY = false;

    // Size in world units before the transform's scale.
    Vector2 Size() const;
    void Collect(DrawList& list) override;
};

} // namespace engine
