#pragma once
// Colour and material changes over all of a renderer's material slots.
#include "engine/core/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <memory>

class HvRendererExtensions {
public:
    HvRendererExtensions() = delete;

    // 0 without a material.
    static float GetOpacity(const engine::Renderer* renderer);
    static void SetOpacity(engine::Renderer* renderer, float alpha);
    static void SetColor(engine::Renderer* renderer, const engine::Color& color);
    // The slot count stays.
    static void ChangeAllMaterial(engine::Renderer* renderer,
                                  std::shared_ptr<const engine::Material> material);
};
