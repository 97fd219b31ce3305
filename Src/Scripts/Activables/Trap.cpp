/*
 * Turns two doors about their local z axis with a bouncing half-second tween, Open sending them to
 * opposite angles and Close bringing both back to zero.
 */
#include "Src/Scripts/Activables/Trap.h"

#include "engine/animation/tween/Tweens.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<Trap>("Trap")
                     .Base<HVBehaviour>()
                     .Field("_rDoor", &Trap::_rDoor)
                     .Field("_lDoor", &Trap::_lDoor)
                     .Field("isClose", &Trap::isClose)
                     .Method("Open", &Trap::Open)
                     .Method("Close", &Trap::Close);

constexpr float DOOR_DURATION = 0.5f;
constexpr float OPEN_ANGLE = 90.0f;

void Swing(engine::Transform* door, float angle) {
    if (!door) return;
    engine::Tweens::LocalRotate(door, {0.0f, 0.0f, angle}, DOOR_DURATION).SetEase(engine::Ease::OutBounce);
}

} // namespace

// isClose changes at once, while the doors still need DOOR_DURATION to arrive, so it tells the
// last order and not the doors' present angle.
void Trap::Open() {
    isClose = false;
    Swing(_rDoor.Get(), OPEN_ANGLE);
    Swing(_lDoor.Get(), -OPEN_ANGLE);
}

void Trap::Close() {
    isClose = true;
    Swing(_rDoor.Get(), 0.0f);
    Swing(_lDoor.Get(), 0.0f);
}

} // namespace Holvane
