#pragma once
// An explosive block: set off by lethal contact, by landing hard or by a level-data event;
// an unbreakable one only by the event. Its first child is the blast.
#include "Src/Scripts/Interfaces/IDestructible.h"
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/physics/IContactHandler.h"

#include <memory>

namespace engine {
class BoxCollider;
class GameObject;
class MeshRenderer;
class Rigidbody;
} // namespace engine

namespace Holvane {

class TNT : public HVBehaviour, public IDestructible, public engine::IContactHandler {
public:
    using TemplateRef = std::shared_ptr<const engine::Template>;

    // Landing faster than this, in units a second, sets the block off.
    static constexpr float FALL_SPEED = 0.9f;

    TemplateRef _fractureGO;
    TemplateRef _distortion;
    TemplateRef _dust;
    // Contact and landing leave it whole; only the argument-less Destructible sets it off.
    bool _unbreakable = false;

    // The arguments are ignored.
    void Destructible(bool ejection, int force, glm::vec3 forceSource) override;
    // The level-data trigger: arms even an unbreakable block.
    void Destructible();
    void OnCollisionEnter(const engine::Collision& collision) override;

    bool HasExploded() const { return _once; }
    engine::GameObject* Blast() const { return _explosion.Get(); }

protected:
    void OnCreated() override;

private:
    engine::Ref<engine::MeshRenderer> _meshR;
    engine::Ref<engine::GameObject> _iFractures;
    engine::Ref<engine::GameObject> _explosion;
    engine::Ref<engine::BoxCollider> _collider;
    engine::Ref<engine::Rigidbody> _rb;
    bool _activate = false;
    bool _once = false;
};

} // namespace Holvane
