/*
 * Builds and edits the tree of scene objects. One unique_ptr holds each object, in its parent's
 * child list or in its scene's roots, and a move carries that pointer from list to list, so raw
 * pointers to the object stay valid. SetActive, SetParent and Attach share one pattern: change the
 * tree first, then tell Runtime, and only if the object is not being built. The revision counters
 * let callers notice edits without comparing lists.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

namespace {

const auto reg = Reflect<GameObject>("GameObject").Method("SetActive", &GameObject::SetActive);

} // namespace

// The Transform is put in by hand because Attach refuses one. It is marked awake here since it
// never reaches the wake step in Attach, and _transform merely borrows what _components owns.
GameObject::GameObject(std::string name) : _name(std::move(name)) {
    auto t = std::make_unique<Transform>();
    t->_gameObject = this;
    t->_awake = true;
    _transform = t.get();
    _components.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children before components, so a child never outlives the transform it hangs from.
    _children.clear();
    _components.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
    GameObject* raw = go.get();
    // Set before anything else can touch the object: while the flag is up, SetActive, SetParent
    // and Attach make no Runtime calls for it.
    raw->_building = Runtime::IsBuilding();
    if (parent) {
        parent->AdoptChild(std::move(go), -1);
        raw->SetSceneRecursive(parent->_scene);
    } else {
        Scene& scene = Runtime::ActiveScene();
        raw->_scene = &scene;
        scene._roots.push_back(std::move(go));
    }
    return raw;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= Layers::Count) {
        Log::Error("[GameObject] layer " + std::to_string(layer) + " is out of range for " + _name);
        return;
    }
    _layer = layer;
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->_parent)
        if (!o->_activeSelf) return false;
    return true;
}

// Runtime hears only about a change in the effective state. Switching on a child of an inactive
// parent gives false before and after, so the flag and revision change but no callback runs.
void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    ++_revision;
    bool was = ActiveInHierarchy();
    _activeSelf = active;
    bool now = ActiveInHierarchy();
    if (was == now || _building) return;
    if (now)
        Runtime::OnHierarchyActivated(this);
    else
        Runtime::OnHierarchyDeactivated(this);
}

// Matches one path segment per level and backtracks over duplicate names. For "A/B" with two
// children named A, the second is searched if the first has no B.
GameObject* GameObject::FindChild(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& c : _children) {
        if (c->_name != first) continue;
        if (slash == std::string_view::npos) return c.get();
        if (GameObject* found = c->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

bool GameObject::IsAncestorOf(const GameObject* other) const {
    // Starting at the parent means an object is not its own ancestor; null gives false.
    for (const GameObject* o = other ? other->_parent : nullptr; o; o = o->_parent)
        if (o == this) return true;
    return false;
}

bool GameObject::IsDestroyPending() const {
    for (const GameObject* o = this; o; o = o->_parent)
        if (o->_destroyPending || o->_destroying) return true;
    return false;
}

GameObject* GameObject::Root() {
    GameObject* o = this;
    while (o->_parent) o = o->_parent;
    return o;
}

int GameObject::SiblingIndex() const {
    const auto& list = _parent ? _parent->_children : _scene->_roots;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = _parent ? _parent->_children : _scene->_roots;
    int current = SiblingIndex();
    if (current < 0) return;
    auto owned = std::move(list[current]);
    list.erase(list.begin() + current);
    // Clamped after the removal, against the shortened list. Moving A to 2 in A, B, C leaves B, C
    // and inserts at the end: B, C, A. A negative index means first here, while SetParent takes it
    // as last.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(owned));
    if (_parent) ++_parent->_structure;
    ++_revision;
}

// Hands ownership to the caller, who must store it again or the whole subtree is destroyed. _scene
// is left set, because SetParent still needs it to find the roots.
std::unique_ptr<GameObject> GameObject::Detach() {
    auto& list = _parent ? _parent->_children : _scene->_roots;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) {
            auto owned = std::move(list[i]);
            list.erase(list.begin() + static_cast<long>(i));
            if (_parent) ++_parent->_structure;
            ++_revision;
            _parent = nullptr;
            return owned;
        }
    }
    return nullptr;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child, int index) {
    child->_parent = this;
    ++_structure;
    ++_revision;
    if (index < 0 || index >= static_cast<int>(_children.size()))
        _children.push_back(std::move(child));
    else
        _children.insert(_children.begin() + index, std::move(child));
}

void GameObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (auto& c : _children) c->SetSceneRecursive(scene);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays, int index) {
    // Parenting under a descendant would close a loop, and the walks up _parent would never end.
    if (parent == this || (parent && IsAncestorOf(parent))) {
        Log::Error("[GameObject] cannot parent " + _name + " under itself or its own child");
        return;
    }
    // With an explicit index the same parent is allowed through, which reorders the object among
    // its siblings.
    if (parent == _parent && index < 0) return;
    // The world values and active state must be read before Detach, while the old parent chain
    // still applies.
    glm::vec3 position = _transform->Position();
    glm::quat rotation = _transform->Rotation();
    glm::vec3 scale = _transform->LossyScale();
    bool was = ActiveInHierarchy();

    auto owned = Detach();
    if (!owned) return;
    if (parent) {
        parent->AdoptChild(std::move(owned), index);
        SetSceneRecursive(parent->_scene);
    } else {
        auto& roots = _scene->_roots;
        if (index < 0 || index >= static_cast<int>(roots.size()))
            roots.push_back(std::move(owned));
        else
            roots.insert(roots.begin() + index, std::move(owned));
    }

    if (worldPositionStays) {
        _transform->SetPositionAndRotation(position, rotation);
        glm::vec3 parentScale = parent ? parent->_transform->LossyScale() : glm::vec3(1.0f);
        // Dividing by the parent's scale gives the local one: 6 under a parent of 2 becomes 3. An
        // axis of nearly zero divides by 1 instead, which avoids infinities.
        auto safe = [](float s) { return std::abs(s) < 1e-8f ? 1.0f : s; };
        _transform->SetLocalScale(scale / glm::vec3(safe(parentScale.x), safe(parentScale.y), safe(parentScale.z)));
    } else {
        _transform->MarkDirty();
    }

    bool now = ActiveInHierarchy();
    // Reported last, so Runtime sees the object in its final place and with its final transform.
    if (was != now && !_building) {
        if (now)
            Runtime::OnHierarchyActivated(this);
        else
            Runtime::OnHierarchyDeactivated(this);
    }
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    if (dynamic_cast<Transform*>(component.get())) {
        Log::Error("[GameObject] " + _name + " already has a Transform");
        return nullptr;
    }
    Component* raw = component.get();
    raw->_gameObject = this;
    raw->_creationOrder = Registry::CreationOrderOf(*raw);
    _components.push_back(std::move(component));
    ++_structure;
    ++_revision;
    // Waking comes after the owner, creation order and list entry are set, so the component can
    // already be found through its object. Under an inactive, building or dying object it is not
    // woken here.
    if (!_building && !IsDestroyPending() && ActiveInHierarchy()) Runtime::WakeOne(raw);
    return raw;
}

} // namespace engine
