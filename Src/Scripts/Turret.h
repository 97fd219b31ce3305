#pragma once
// A seat with a gun. A level-data event seats the enemy the player controls, fires a stream
// of bullets for ten seconds of game time, then ends the seated enemy.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class Material;
class MeshRenderer;
class ParticleSystem;
class Transform;
} // namespace engine

namespace Holvane {

class Enemy;

class Turret : public HVBehaviour {
public:
    using TemplateRef = std::shared_ptr<const engine::Template>;

    static constexpr float FIRE_TIME = 10.0f;
    static constexpr float SHOT_INTERVAL = 0.1f;
    static constexpr int EJECTION_FORCE = 1000;

    TemplateRef _bullet;
    // The muzzle; its first child carries the flash.
    engine::Ref<engine::Transform> _shootPoint;
    TemplateRef _autoExplode;
    std::shared_ptr<const engine::Material> _deathMat;

    // Seats the controlled enemy and starts firing; with no enemy controlled, or once the
    // turret has fired, it does nothing.
    void Fire();
    void EnemyHandler();
    void StopTurret();

    bool IsFiring() const { return _activate && !_dead; }
    bool IsSpent() const { return _dead; }
    Enemy* SeatedEnemy() const { return _myEnemy.Get(); }
    engine::Transform* Seat() const { return _sitPos.Get(); }

protected:
    void OnCreated() override;
    void Update() override;

private:
    engine::Routine Shoot();

    engine::Ref<engine::Transform> _sitPos;
    engine::Ref<engine::Transform> _turret;
    engine::Ref<Enemy> _myEnemy;
    engine::Ref<engine::ParticleSystem> _flashFX;
    engine::Ref<engine::Animator> _anim;
    std::vector<engine::Ref<engine::MeshRenderer>> _renderer;
    bool _activate = false;
    bool _dead = false;
    float _timer = 0.0f;
};

} // namespace Holvane
