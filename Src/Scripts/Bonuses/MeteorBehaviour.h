#pragma once
// One falling meteor: whatever it touches but another meteor sets it off, and its blast ends
// every enemy within three units, on any step.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/physics/IContactHandler.h"

#include <memory>

namespace engine {
class Collider;
}

namespace Holvane {

class MeteorBehaviour : public HVBehaviour, public engine::IContactHandler {
public:
    using TemplateRef = std::shared_ptr<const engine::Template>;

    float _startSpeed = 10.0f;
    TemplateRef _fxExplosion;

    void OnTriggerEnter(engine::Collider* other) override;
    void Explosion();
    bool HasExploded() const { return _exploded; }

    // The shower of the meteor bonus and of the meteor button: unless no enemy is controlled
    // or the last launch (`launchTime`, game clock) is less than `rate` seconds old, five
    // meteors 20 units above the controlled enemy, the first straight above it.
    static void LaunchShower(const HVBehaviour& from, const TemplateRef& meteor, float rate,
                             float& launchTime);

    static constexpr int METEORS = 5;
    static constexpr float DROP_HEIGHT = 20.0f;
    static constexpr float SPREAD = 4.0f;
    static constexpr float BLAST_RADIUS = 3.0f;
    static constexpr int FORCE = 1000;
    static constexpr float LINGER_TIME = 2.0f;

protected:
    void Start() override;

private:
    // Several touches can arrive in one physics step; only the first sets it off.
    bool _exploded = false;
};

} // namespace Holvane
