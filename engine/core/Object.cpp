#include "engine/core/Object.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Runtime.h"

namespace engine {

Object::Object() : _id(ObjectTable::Add(this)) {}

Object::~Object() { ObjectTable::Remove(_id); }

void Object::Destroy(Object* object, float delay) { Runtime::DestroyDeferred(object, delay); }

void Object::DestroyImmediate(Object* object) { Runtime::DestroyNow(object); }

void Object::DontDestroyOnLoad(Object* object) {
    if (!object) return;
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(object)) go = c->GetGameObject();
    }
    if (!go) return;
    GameObject* root = go->Root();
    Scene& persistent = Runtime::PersistentScene();
    if (root->GetScene() == &persistent) return;
    root->SetParent(nullptr, true);
    auto owned = root->Detach();
    owned->SetSceneRecursive(&persistent);
    persistent._roots.push_back(std::move(owned));
}

} // namespace engine
