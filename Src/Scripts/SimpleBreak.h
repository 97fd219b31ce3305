#pragma once
// A crate that lethal contact breaks into a short-lived broken copy.
#include "Src/Scripts/Interfaces/IDestructible.h"
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"
#include "engine/core/Template.h"

#include <memory>

namespace engine {
class BoxCollider;
class GameObject;
class Rigidbody;
} // namespace engine

namespace Holvane {

class SimpleBreak : public HVBehaviour, public IDestructible {
public:
    using TemplateRef = std::shared_ptr<const engine::Template>;

    TemplateRef _fractureGO;
    TemplateRef _distortion;
    TemplateRef _dust;

    // The arguments are ignored: any hit breaks the crate, once.
    void Destructible(bool ejection, int force, glm::vec3 forceSource) override;
    bool IsBroken() const { return _once; }
    engine::GameObject* Fractures() const { return _iFractures.Get(); }

protected:
    void OnCreated() override;

private:
    engine::Ref<engine::GameObject> _iFractures;
    engine::Ref<engine::BoxCollider> _collider;
    engine::Ref<engine::Rigidbody> _rb;
    bool _once = false;
};

} // namespace Holvane
