/*
 * Registers the material's settings for reflection and makes separate copies of them.
 */
#include "engine/render/Material.h"

#include "engine/core/ReflectEnum.h"
#include "engine/core/Registry.h"

namespace engine {

namespace {

const auto regMode = ReflectEnum<RenderMode>("RenderMode")
                         .Value("Opaque", RenderMode::Opaque)
                         .Value("Transparent", RenderMode::Transparent);
const auto reg = Reflect<Material>("Material")
                     .Base<Asset>()
                     .Field("color", &Material::color)
                     .Field("mode", &Material::mode)
                     .Field("emission", &Material::emission)
                     .Field("lit", &Material::lit)
                     .Field("texture", &Material::texture);

} // namespace

// Fields outside the constructor are copied by hand, so a new one must be added here or clones
// fall back to its default. The texture is shared, not duplicated.
std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(name, color, mode);
    copy->emission = emission;
    copy->lit = lit;
    copy->texture = texture;
    return copy;
}

} // namespace engine
