#pragma once
// A bonus fired with the extra button: opens a black hole where the controlled enemy stands,
// one hole per enemy taken.
#include "Src/Packages/Scripts/Bonus.h"

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

#include <memory>

namespace Holvane {

class BlackHole : public Bonus {
public:
    std::shared_ptr<const engine::Template> _blackHoleTemplate;
    // The enemy the last hole was opened for; reads null once it is gone.
    engine::Ref<engine::Transform> _currentTarget;

    void Activate() override;
    void Deactivate() override;
    void SpawnHole();
};

} // namespace Holvane
