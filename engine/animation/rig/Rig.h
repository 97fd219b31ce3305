#pragma once
// Places a whole rig with one component: when it wakes it builds its description's parts
// below its object, unless the first part is already there (a template that carries them).
#include "engine/animation/rig/RigDescription.h"
#include "engine/core/Component.h"

#include <memory>

namespace engine {

class Rig final : public Component {
public:
    std::shared_ptr<const RigDescription> description;

    bool IsBuilt() const;
    // Builds now if not built yet; false without a description.
    bool Build();

    void Awake() override;
};

} // namespace engine
