/*
 * Reads and changes colour, opacity and materials across a renderer's slots, skipping null
 * renderers and, when recolouring, empty slots.
 */
#include "Src/Scripts/Extensions/HvRendererExtensions.h"

// Reads the single shared material, so slots with differing opacities aren't told apart.
float HvRendererExtensions::GetOpacity(const engine::Renderer* renderer) {
    const engine::Material* material = renderer ? renderer->SharedMaterial() : nullptr;
    return material ? material->color.a : 0.0f;
}

void HvRendererExtensions::SetOpacity(engine::Renderer* renderer, float alpha) {
    if (!renderer) return;
    for (engine::Material* material : renderer->GetMaterials())
        if (material) material->color.a = alpha;
}

// Replaces alpha along with the colour, so an opacity set earlier is lost.
void HvRendererExtensions::SetColor(engine::Renderer* renderer, const engine::Color& color) {
    if (!renderer) return;
    for (engine::Material* material : renderer->GetMaterials())
        if (material) material->color = color;
}

// Each slot gets the same material pointer: three slots give a list of three equal entries.
void HvRendererExtensions::ChangeAllMaterial(engine::Renderer* renderer,
                                             std::shared_ptr<const engine::Material> material) {
    if (!renderer) return;
    renderer->SetSharedMaterials(engine::Renderer::Materials(renderer->SharedMaterials().size(), material));
}
