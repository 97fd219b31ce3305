/*
 * Holds a scene's name and its roots through unique_ptr, so a root leaves memory with the scene
 * unless it is moved out first. The friend classes can reach the list directly.
 */
#pragma once
// A scene owns its root objects, in order.
#include "engine/core/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    size_t RootCount() const { return _roots.size(); }
    // The index is not checked: i must be below RootCount().
    GameObject* Root(size_t i) const { return _roots[i].get(); }
    std::vector<GameObject*> Roots() const;
    // "Root/Child/Grandchild", inactive objects included.
    GameObject* Find(std::string_view path) const;

private:
    friend class GameObject;
    friend class Object;
    friend class Runtime;
    friend class TreeCloner;
    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

} // namespace engine
