/*
 * Manages a renderer's material slots and its place in RenderWorld. _materials is what
 * SharedMaterials hands out for drawing, and _own records which slots hold a private clone; both
 * must keep the same length, as GetMaterial indexes them together.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Registry.h"
#include "engine/render/RenderWorld.h"

namespace engine {

namespace {
const auto reg = Reflect<Renderer>("Renderer")
                     .Base<Behaviour>()
                     .Property("materials", &Renderer::SharedMaterials, &Renderer::SetSharedMaterials);
}

void Renderer::SetSharedMaterials(Materials materials) {
    _materials = std::move(materials);
    // New materials start with no clones; pointers GetMaterial gave out earlier may dangle from
    // here on.
    _own.assign(_materials.size(), nullptr);
}

void Renderer::SetMaterial(std::shared_ptr<const Material> material) {
    if (_materials.empty()) {
        _materials.push_back(std::move(material));
        _own.push_back(nullptr);
        return;
    }
    _materials[0] = std::move(material);
    _own[0] = nullptr;
}

Material* Renderer::GetMaterial(size_t index) {
    if (index >= _materials.size() || !_materials[index]) return nullptr;
    if (!_own[index]) {
        _own[index] = _materials[index]->Clone();
        // The slot is switched to the clone too, so drawing through SharedMaterials shows later
        // writes to it.
        _materials[index] = _own[index];
    }
    return _own[index].get();
}

std::vector<Material*> Renderer::GetMaterials() {
    std::vector<Material*> out;
    for (size_t i = 0; i < _materials.size(); ++i)
        out.push_back(GetMaterial(i));
    return out;
}

Renderer::~Renderer() { RenderWorld::Remove(this); }

void Renderer::OnEnable() { RenderWorld::Add(this); }
void Renderer::OnDisable() { RenderWorld::Remove(this); }

} // namespace engine
