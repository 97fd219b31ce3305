#pragma once
// How a surface looks: colour with alpha, emission, opaque or transparent (alpha-blended,
// drawn after the opaque ones, back to front), lit or not, an optional texture.
#include "engine/core/Color.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace engine {

enum class RenderMode { Opaque, Transparent };

class Material {
public:
    explicit Material(std::string name = "Material", Color color = Color::White,
                      RenderMode mode = RenderMode::Opaque)
        : name(std::move(name)), color(color), mode(mode) {}

    std::string name;
    Color color;
    RenderMode mode;
    Color emission = Color::Black;
    bool lit = true;
    std::shared_ptr<Texture> texture;

    bool IsTransparent() const { return mode == RenderMode::Transparent; }
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }
};

} // namespace engine
