#include "engine/animation/rig/Rig.h"

#include "engine/animation/rig/RigBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Early, so the components beside it find the parts when they wake.
const auto reg = Reflect<Rig>("Rig").Base<Component>().Order(-100).Field("description", &Rig::description);
} // namespace

bool Rig::IsBuilt() const {
    return description && !description->Parts().empty() &&
           GetTransform()->Find(description->Parts().front().name) != nullptr;
}

bool Rig::Build() {
    if (!description) return false;
    if (!IsBuilt()) RigBuilder::BuildParts(*description, GetGameObject());
    return true;
}

void Rig::Awake() { Build(); }

} // namespace engine
