/*
 * Registers every Object in ObjectTable for its lifetime, passes destruction on to Runtime, and
 * copies object trees. The Instantiate overloads check their input and end in CopyAndWake, which
 * opens a build batch, clones the tree, copies fields, lets the caller adjust the copy and then
 * closes the batch. Each call makes its own TreeCloner, whose map from originals to copies lets
 * InstantiateComponent find the matching component.
 */
#include "engine/core/Object.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/TreeCloner.h"

namespace engine {

// The id is registered before derived constructors run, so until they finish it resolves to a
// partly built object.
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
    // A root that has already been moved stops here rather than being detached and appended again.
    if (root->GetScene() == &persistent) return;
    root->SetParent(nullptr, true);
    // The local holds the tree between the two scenes, until the persistent scene's root list
    // takes it over.
    auto owned = root->Detach();
    owned->SetSceneRecursive(&persistent);
    persistent._roots.push_back(std::move(owned));
}

namespace {

// Copies `original` as one build batch; `place` runs on the copy before it wakes.
template <class Place>
GameObject* CopyAndWake(const GameObject& original, GameObject* parent, TreeCloner& cloner, Place&& place) {
    Runtime::BeginBuild();
    // Copying a tree into itself would walk the copy as it grows: copy beside, then move.
    bool intoItself = parent && (parent == &original || original.IsAncestorOf(parent));
    // The cloner gets either a parent or a scene, not both: the active scene serves root copies
    // and those first built beside their original.
    GameObject* copy = cloner.Copy(original, intoItself ? nullptr : parent,
                                   intoItself || !parent ? &Runtime::ActiveScene() : nullptr);
    if (intoItself) copy->SetParent(parent, false);
    // Fields wait until the whole tree exists, so references inside it have a counterpart to be
    // bound to.
    cloner.CopyFields();
    place(copy);
    // Waking can run component code that destroys the copy; the Ref then yields null instead of a
    // dangling pointer.
    Ref<GameObject> ref(copy);
    Runtime::EndBuild({copy});
    return ref.Get();
}

bool CanInstantiate(const Template* original) {
    if (!original) {
        Log::Error("[Template] Instantiate was given no template");
        return false;
    }
    // One pointer is returned, so the template must have exactly one root to copy.
    if (original->IsScene() || original->RootCount() != 1) {
        Log::Error("[Template] " + original->Path() + " is a scene; load it with SceneLoader");
        return false;
    }
    return true;
}

} // namespace

GameObject* Object::Instantiate(const Template& original, GameObject* parent) {
    if (!CanInstantiate(&original)) return nullptr;
    TreeCloner cloner;
    cloner.Reserve(original.ObjectCount());
    return CopyAndWake(*original.Root(), parent, cloner, [](GameObject*) {});
}

GameObject* Object::Instantiate(const std::shared_ptr<const Template>& original, GameObject* parent) {
    if (!CanInstantiate(original.get())) return nullptr;
    return Instantiate(*original, parent);
}

GameObject* Object::Instantiate(const std::shared_ptr<const Template>& original, const glm::vec3& position,
                                const glm::quat& rotation, GameObject* parent) {
    if (!CanInstantiate(original.get())) return nullptr;
    TreeCloner cloner;
    cloner.Reserve(original->ObjectCount());
    // Placement runs inside the batch and after parenting, so waking components already see the
    // final world position and rotation.
    return CopyAndWake(*original->Root(), parent, cloner, [&](GameObject* copy) {
        copy->GetTransform()->SetPositionAndRotation(position, rotation);
    });
}

GameObject* Object::Instantiate(const GameObject* original, GameObject* parent) {
    if (!original) {
        Log::Error("[Template] Instantiate was given no object");
        return nullptr;
    }
    TreeCloner cloner;
    return CopyAndWake(*original, parent, cloner, [](GameObject*) {});
}

Component* Object::InstantiateComponent(const Component* original, GameObject* parent) {
    if (!original) {
        Log::Error("[Template] Instantiate was given no component");
        return nullptr;
    }
    TreeCloner cloner;
    // The component's whole object tree is copied, and its counterpart is looked up before the
    // copy wakes. A Ref holds it because waking may destroy it.
    Ref<Component> copy;
    CopyAndWake(*original->GetGameObject(), parent, cloner,
                [&](GameObject*) { copy = dynamic_cast<Component*>(cloner.Map().Find(original)); });
    return copy.Get();
}

} // namespace engine
