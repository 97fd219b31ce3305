#pragma once
// How a surface looks: colour with alpha, emission, opaque or transparent (alpha-blended,
// drawn after the opaque ones, back to front), lit or not, an optional texture. Materials
// in the store ({"type": "Material", "fields": {...}}) are shared and never change;
// a renderer writes to its own copy (Renderer::GetMaterial).
#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace engine {

enum class RenderMode { Opaque, Transparent };

class Material : public Asset {
public:
    explicit Material(std::string name = "Material", Color color = Color::White,
                      RenderMode mode = RenderMode::Opaque)
        : name(std::move(name)), color(color), mode(mode) {}

    std::string name;
    Color color;
    RenderMode mode;
    Color emission = Color::Black;
    bool lit = true;
    std::shared_ptr<const Texture> texture;

    bool IsTransparent() const { return mode == RenderMode::Transparent; }
    // Every setting, no store path.
    std::shared_ptr<Material> Clone() const;
};

} // namespace engine
