/*
 * Loads the kit's template and instantiates it as an object that outlives scene changes, doing
 * nothing when HVManager already has an instance.
 */
#include "Zelmark/Scripts/HVBootstrapper.h"

#include "Zelmark/Scripts/HVManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"

namespace Holvane::Zelmark {

void HVBootstrapper::ExecuteHVManager() {
    if (HVManager::instance()) return;
    auto kit = engine::Resources::Load<engine::Template>("HVManager");
    if (!kit) {
        engine::Log::Error("[Zelmark] the kit template \"HVManager\" is missing; the kit does not start");
        return;
    }
    // HVManager::Awake makes the same DontDestroyOnLoad call, which covers a kit object not
    // created here.
    if (engine::GameObject* object = engine::Object::Instantiate(kit))
        engine::Object::DontDestroyOnLoad(object);
}

} // namespace Holvane::Zelmark
