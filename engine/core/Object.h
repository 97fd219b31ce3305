#pragma once
// Base of everything that lives in a scene (objects and components). Its id is what
// Ref<T> checks, so a destroyed object is detected rather than dereferenced.
#include "engine/core/ObjectId.h"

#include <glm/fwd.hpp>

#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Component;
class GameObject;
class Template;

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return _id; }

    // Deferred to the end of the frame (or `delay` seconds of game time later); a second
    // call for the same object does nothing. Accepts a GameObject or a Component.
    static void Destroy(Object* object, float delay = 0.0f);
    // Now, children first. Safe on an object already gone.
    static void DestroyImmediate(Object* object);
    // The object's root survives scene loads.
    static void DontDestroyOnLoad(Object* object);

    // A copy of the template's tree under `parent` (its transform local to the parent), or
    // as a root of the active scene. The whole copy wakes as one batch in creation order
    // after its fields and internal references are set. Null for a null template or a
    // scene file.
    static GameObject* Instantiate(const Template& original, GameObject* parent = nullptr);
    static GameObject* Instantiate(const std::shared_ptr<const Template>& original,
                                   GameObject* parent = nullptr);
    // The same, placed at a world position and rotation.
    static GameObject* Instantiate(const std::shared_ptr<const Template>& original, const glm::vec3& position,
                                   const glm::quat& rotation, GameObject* parent = nullptr);
    // A copy of a live tree: components made by their registered factories, serialised
    // fields copied, references into the tree rebound to the copy, others kept.
    static GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
    // Copies the component's object; returns the copy's counterpart of the component.
    template <class T>
        requires std::is_base_of_v<Component, T>
    static T* Instantiate(const T* original, GameObject* parent = nullptr) {
        return dynamic_cast<T*>(InstantiateComponent(original, parent));
    }

private:
    static Component* InstantiateComponent(const Component* original, GameObject* parent);

    ObjectId _id;
};

} // namespace engine
