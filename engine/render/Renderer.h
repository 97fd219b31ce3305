#pragma once
// Base of everything drawn. A renderer holds materials, one per sub-mesh. The shared ones
// may be used by many renderers; GetMaterial gives this renderer its own copy of one the
// first time it is asked for, so a write changes this renderer alone.
#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"

#include <memory>
#include <vector>

namespace engine {

class DrawList;

class Renderer : public Behaviour {
public:
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The first material; null when there is none.
    Material* SharedMaterial() const { return _materials.empty() ? nullptr : _materials[0].get(); }
    // Slot 0 becomes `material` itself (no copy).
    void SetMaterial(std::shared_ptr<Material> material);

    // This renderer's own copy of slot `index`, made on first use; null when the slot is empty.
    Material* GetMaterial(size_t index = 0);
    std::vector<Material*> GetMaterials();
    bool HasOwnMaterial(size_t index = 0) const { return index < _own.size() && _own[index]; }

    // Adds what this renderer draws this frame.
    virtual void Collect(DrawList& list) = 0;

    // Also on the way out when no disable step runs (a runtime reset).
    ~Renderer() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<bool> _own;
};

} // namespace engine
