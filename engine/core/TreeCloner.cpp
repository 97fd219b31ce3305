/*
 * Builds copies of object trees and the bare objects they are made of. Copy or CopyDetached
 * creates the objects and components, recording each source and its copy in the map; CopyFields
 * must follow, once all trees are copied, to fill in the fields. Objects stay marked as building
 * until the caller runs FinishBuilding.
 */
#include "engine/core/TreeCloner.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

std::unique_ptr<GameObject> TreeCloner::MakeDetached(std::string name) {
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    object->_building = true;
    return object;
}

GameObject* TreeCloner::MakeChild(std::string name, GameObject* parent) {
    auto object = MakeDetached(std::move(name));
    GameObject* raw = object.get();
    parent->AdoptChild(std::move(object), -1);
    // Set here because the child joins a parent that may already be in a scene.
    raw->_scene = parent->_scene;
    return raw;
}

void TreeCloner::FinishBuilding(GameObject* root) {
    root->_building = false;
    for (auto& child : root->_children)
        FinishBuilding(child.get());
}

void TreeCloner::AddRoot(Scene& scene, std::unique_ptr<GameObject> root) {
    root->SetSceneRecursive(&scene);
    scene._roots.push_back(std::move(root));
}

GameObject* TreeCloner::Copy(const GameObject& source, GameObject* parent, Scene* scene) {
    if (!parent && !scene) return nullptr;
    GameObject* copy;
    if (parent) {
        copy = MakeChild(source._name, parent);
    } else {
        auto root = MakeDetached(source._name);
        copy = root.get();
        // The root joins the scene before its children exist, so MakeChild passes the scene on to
        // each of them.
        AddRoot(*scene, std::move(root));
    }
    CopyTree(source, *copy);
    return copy;
}

std::unique_ptr<GameObject> TreeCloner::CopyDetached(const GameObject& source) {
    auto root = MakeDetached(source._name);
    CopyTree(source, *root);
    return root;
}

void TreeCloner::CopyTree(const GameObject& source, GameObject& copy) {
    _map.Add(&source, &copy);
    // Transforms are mapped too, so references to them can be rebound.
    _map.Add(source._transform, copy._transform);
    copy._tag = source._tag;
    copy._layer = source._layer;
    copy._activeSelf = source._activeSelf;
    const Transform& from = *source._transform;
    copy._transform->SetLocalPositionAndRotation(from.LocalPosition(), from.LocalRotation());
    copy._transform->SetLocalScale(from.LocalScale());

    for (auto& c : source._components) {
        // The copy already has its own transform, whose values were set above.
        if (c.get() == source._transform) continue;
        const ClassInfo* info = Registry::Of(*c);
        if (!info || !info->makeComponent) {
            Log::Error("[Template] " + source._name + ": a component of unregistered class " +
                       typeid(*c).name() + " cannot be copied");
            continue;
        }
        Component* made = copy.Attach(info->makeComponent());
        if (auto* b = dynamic_cast<const Behaviour*>(c.get()))
            static_cast<Behaviour*>(made)->SetEnabled(b->Enabled());
        _map.Add(c.get(), made);
        _components.emplace_back(c.get(), made);
    }
    for (auto& child : source._children)
        CopyTree(*child, *MakeChild(child->_name, &copy));
}

// Runs after the whole tree exists because a field may refer to an object or component created
// later than its owner.
void TreeCloner::CopyFields() {
    for (auto& [from, to] : _components) {
        const ClassInfo* info = Registry::Of(*from);
        // Casting to void pointers gives the address of the complete object, whatever base the
        // pointer was held by.
        _map.CopyFields(*info, dynamic_cast<void*>(to), dynamic_cast<const void*>(from));
    }
    // Emptied so that another call does not copy these again; the map is kept.
    _components.clear();
}

} // namespace engine
