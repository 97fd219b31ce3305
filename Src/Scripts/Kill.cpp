/*
 * Turns a trigger entry or a collision into one call of Destructible on whatever was hit. Both
 * handlers search upward from the touched object for a target and work out a contact point, then
 * DoKill applies the exemptions, delivers the blow and spawns the effect.
 */
#include "Src/Scripts/Kill.h"

#include "Src/Scripts/Interfaces/IDestructible.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Map/Map.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

#include <glm/gtc/quaternion.hpp>

namespace Holvane {

namespace {

const auto reg = engine::Reflect<Kill>("Kill")
                     .Base<HVBehaviour>()
                     .Field("fx", &Kill::fx)
                     .Field("ejection", &Kill::ejection)
                     .Field("force", &Kill::force)
                     .Field("origin", &Kill::origin);

} // namespace

IDestructible* Kill::FindDestructible(engine::GameObject* object) {
    // The object itself is searched before its parents, so a crate inside a destructible wall is
    // found before the wall. A null object skips the loop and gives null.
    for (engine::GameObject* o = object; o; o = o->Parent())
        for (auto& c : o->Components())
            if (auto* d = dynamic_cast<IDestructible*>(c.get())) return d;
    return nullptr;
}

void Kill::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* hit = other->GetGameObject();
    if (IDestructible* target = FindDestructible(hit))
        DoKill(*target, hit, other->ClosestPoint(GetTransform()->Position()));
}

void Kill::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* hit = collision.gameObject;
    IDestructible* target = FindDestructible(hit);
    if (!target) return;
    // A collision reported without contacts falls back to this object's own position.
    const glm::vec3 point =
        collision.contacts.empty() ? GetTransform()->Position() : collision.contacts[0].point;
    DoKill(*target, hit, point);
}

void Kill::DoKill(IDestructible& target, engine::GameObject* hitObject, glm::vec3 point) {
    // hitObject is not null here, since a target was found by starting from it. Both exemptions
    // look at the touched object itself, not at the ancestor that may hold the target.
    if (origin && origin.Get() == hitObject) return;
    // Two lethal objects meeting (weapon against weapon) harm nobody.
    if (hitObject->GetComponent<Kill>()) return;
    // The push comes from this object's position; the contact point only places the effect.
    target.Destructible(ejection, force, GetTransform()->Position());
    if (!fx) return;
    Map* map = game() ? game()->map() : nullptr;
    engine::Object::Instantiate(fx, point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                map ? map->GetGameObject() : nullptr);
}

} // namespace Holvane
