/*
 * Creates one object per part of a rig description and copies the part's data into a RigPart on
 * it. The path overload loads the description, the next makes the root, and BuildParts fills it.
 */
#include "engine/animation/rig/RigBuilder.h"

#include "engine/animation/rig/RigDescription.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"

#include <vector>

namespace engine {

GameObject* RigBuilder::Build(const RigDescription& rig, GameObject* parent) {
    GameObject* root = GameObject::Create(rig.RootName(), parent);
    BuildParts(rig, root);
    return root;
}

// Does not look for parts already below the root, so a second call adds a second set.
void RigBuilder::BuildParts(const RigDescription& rig, GameObject* root) {
    std::vector<GameObject*> made;
    made.reserve(rig.Parts().size());
    for (const RigPartDescription& d : rig.Parts()) {
        // `made` runs parallel to the parts list, so parents must come before children: parents
        // -1, 0, 1 build a chain below the root.
        GameObject* above = d.parent < 0 ? root : made[static_cast<size_t>(d.parent)];
        GameObject* go = GameObject::Create(d.name, above);
        go->GetTransform()->SetLocalPosition(d.position);
        go->GetTransform()->SetLocalEulerAngles(d.euler);
        auto* part = go->AddComponent<RigPart>();
        part->shape = d.shape;
        part->size = d.size;
        part->radius = d.radius;
        part->height = d.height;
        part->center = d.center;
        part->shapeEuler = d.shapeEuler;
        part->material = d.material;
        part->ragdoll = d.ragdoll;
        made.push_back(go);
    }
}

GameObject* RigBuilder::Build(const std::string& path, GameObject* parent) {
    auto rig = Resources::Load<RigDescription>(path);
    if (!rig) {
        Log::Error("[Animation] no rig at " + path);
        return nullptr;
    }
    return Build(*rig, parent);
}

} // namespace engine
