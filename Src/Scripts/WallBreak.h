#pragma once
// A wall of loose pieces held together until lethal contact lets them fall apart.
#include "Src/Scripts/Interfaces/IDestructible.h"
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"
#include "engine/core/Template.h"

#include <memory>
#include <vector>

namespace engine {
class BoxCollider;
class GameObject;
class Rigidbody;
} // namespace engine

namespace Holvane {

class WallBreak : public HVBehaviour, public IDestructible {
public:
    using TemplateRef = std::shared_ptr<const engine::Template>;

    // The wall of pieces, each with a kinematic rigid body.
    TemplateRef _wall;
    TemplateRef _distortion;
    TemplateRef _dust;

    // The arguments are ignored: any hit breaks the wall, once.
    void Destructible(bool ejection, int force, glm::vec3 forceSource) override;
    bool IsBroken() const { return _once; }
    engine::GameObject* Wall() const { return _iWall.Get(); }
    size_t PieceCount() const { return _fractures.size(); }

protected:
    void OnCreated() override;

private:
    engine::Ref<engine::GameObject> _iWall;
    std::vector<engine::Ref<engine::Rigidbody>> _fractures;
    engine::Ref<engine::BoxCollider> _box;
    bool _once = false;
};

} // namespace Holvane
