#pragma once
// Copies object trees in two passes: first every object and component (created building,
// so none takes a lifecycle step), then every serialised field, with references into
// the copied trees rebound to the copies. Serves templates, scenes and live clones.
#include "engine/core/CloneMap.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Scene;

class TreeCloner {
public:
    // The copy of `source` under `parent`, else as the last root of `scene`.
    GameObject* Copy(const GameObject& source, GameObject* parent, Scene* scene);
    // The copy of `source` outside any scene (a template's prototype).
    std::unique_ptr<GameObject> CopyDetached(const GameObject& source);
    // Room for about `objects` objects with a component or two each.
    void Reserve(size_t objects) {
        _map.Reserve(objects * 3);
        _components.reserve(objects * 2);
    }
    // The second pass, over everything copied so far.
    void CopyFields();
    const CloneMap& Map() const { return _map; }

    // Building objects for the template parser.
    static std::unique_ptr<GameObject> MakeDetached(std::string name);
    static GameObject* MakeChild(std::string name, GameObject* parent);
    // Ends building below `root` without waking anything (the caller wakes the batch).
    static void FinishBuilding(GameObject* root);
    static void AddRoot(Scene& scene, std::unique_ptr<GameObject> root);

private:
    void CopyTree(const GameObject& source, GameObject& copy);

    CloneMap _map;
    std::vector<std::pair<const Component*, Component*>> _components;
};

} // namespace engine
