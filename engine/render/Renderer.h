#pragma once
// Base of everything drawn. A renderer holds materials, one per sub-mesh. The shared ones
// may be used by many renderers and are not changed through it; GetMaterial gives this
// renderer its own copy of one the first time it is asked for, so a write changes this
// renderer alone.
#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"

#include <memory>
#include <vector>

namespace engine {

class DrawList;

class Renderer : public Behaviour {
public:
    using Materials = std::vector<std::shared_ptr<const Material>>;

    const Materials& SharedMaterials() const { return _materials; }
    void SetSharedMaterials(Materials materials);
    // The first material; null when there is none.
    const Material* SharedMaterial() const { return _materials.empty() ? nullptr : _materials[0].get(); }
    // Slot 0 becomes `material` itself (no copy).
    void SetMaterial(std::shared_ptr<const Material> material);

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
    Materials _materials;
    std::vector<std::shared_ptr<Material>> _own; // the copies this renderer made, by slot
};

} // namespace engine
