/*
 * Builds a scene by copying a template's roots, then their fields, then finishing each root, and
 * hands the result to Runtime. A template with a single root loads too, as a scene named after the
 * template.
 */
#include "engine/core/SceneLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/TreeCloner.h"

namespace engine {

bool SceneLoader::Load(std::string_view path) {
    auto source = Resources::Load<Template>(path);
    if (!source) {
        Log::Error("[Scene] could not load scene " + std::string(path));
        return false;
    }
    auto scene = std::make_unique<Scene>(source->IsScene() ? source->SceneName() : source->Name());
    // One cloner for every root, so references between roots are rebound too.
    TreeCloner cloner;
    cloner.Reserve(source->ObjectCount());
    for (size_t i = 0; i < source->RootCount(); ++i)
        cloner.Copy(*source->Root(i), nullptr, scene.get());
    // Fields wait until each root is copied, so the first root can refer to the last.
    cloner.CopyFields();
    for (GameObject* root : scene->Roots())
        TreeCloner::FinishBuilding(root);
    Runtime::ReplaceScene(std::move(scene));
    return true;
}

} // namespace engine
