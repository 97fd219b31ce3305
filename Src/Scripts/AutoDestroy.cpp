/*
 * Start schedules Delete after _delay, and Delete destroys the whole game object, not just this
 * component.
 */
#include "Src/Scripts/AutoDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<AutoDestroy>("AutoDestroy")
                     .Base<HVBehaviour>()
                     .Field("_delay", &AutoDestroy::_delay)
                     .Method("Delete", &AutoDestroy::Delete);

} // namespace

// Delete goes by its name string here and in the registration, so a rename must change both.
void AutoDestroy::Start() { Invoke("Delete", _delay); }

void AutoDestroy::Delete() { engine::Object::Destroy(GetGameObject()); }

} // namespace Holvane
