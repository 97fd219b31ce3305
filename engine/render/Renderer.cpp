#include "engine/render/Renderer.h"

#include "engine/core/Registry.h"
#include "engine/render/RenderWorld.h"

namespace engine {

namespace {
const auto reg = Reflect<Renderer>("Renderer").Base<Behaviour>();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
    _own.assign(_materials.size(), false);
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    if (_materials.empty()) {
        _materials.push_back(std::move(material));
        _own.push_back(false);
        return;
    }
    _materials[0] = std::move(material);
    _own[0] = false;
}

Material* Renderer::GetMaterial(size_t index) {
    if (index >= _materials.size() || !_materials[index]) return nullptr;
    if (!_own[index]) {
        _materials[index] = _materials[index]->Clone();
        _own[index] = true;
    }
    return _materials[index].get();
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
