#pragma once
// A scene object: name, tag, layer, active flag, a Transform and its components. It owns
// its children and components; a Scene owns the roots.
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class Transform;
class Scene;

class GameObject final : public Object {
public:
    // Created in the active scene (or under `parent`), active, with a Transform. Not
    // yet awake while a template is being built; otherwise components added later wake
    // at once.
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Transform* GetTransform() const { return _transform; }
    Scene* GetScene() const { return _scene; }
    GameObject* Parent() const { return _parent; }
    size_t ChildCount() const { return _children.size(); }
    GameObject* Child(size_t i) const { return _children[i].get(); }
    // "A/B/C" below this object, inactive children included.
    GameObject* FindChild(std::string_view path) const;
    // Moves the object under `parent` (null: the root of its scene) at `index` (-1: last).
    void SetParent(GameObject* parent, bool worldPositionStays = true, int index = -1);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    GameObject* Root();
    bool IsAncestorOf(const GameObject* other) const;
    // True between Destroy and the end-of-frame destruction, for it or an ancestor.
    bool IsDestroyPending() const;

    // Components, in the order they were added; the Transform is first.
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    // Raised whenever a component or a child is added, removed or moved in order here: an
    // equal number means both lists are as they were.
    uint64_t StructureVersion() const { return _structure; }
    // Raised on every change of any object's components, children, parent or active flag
    // and of any behaviour's enabled flag: while it stays the same, every tree is as it was.
    static uint64_t Revision() { return _revision; }
    static void Revise() { ++_revision; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Adds an already made component (for instance from the reflection registry's factory).
    Component* Attach(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth-first pre-order from this object.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : _children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->_parent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

private:
    friend class Runtime;
    friend class TreeCloner;
    friend class Scene;
    friend class Object;
    friend class Transform;
    GameObject(std::string name);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& child : _children) child->CollectInChildren<T>(out, includeInactive);
    }
    std::unique_ptr<GameObject> Detach();
    void AdoptChild(std::unique_ptr<GameObject> child, int index);
    void SetSceneRecursive(Scene* scene);

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _building = false;   // being filled from a template: no lifecycle steps yet
    bool _destroyPending = false;
    bool _destroying = false;
    Scene* _scene = nullptr;
    GameObject* _parent = nullptr;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<GameObject>> _children;
    uint64_t _structure = 0;
    static inline uint64_t _revision = 1;
};

} // namespace engine
