#pragma once
// A template from the store, parsed once into a prototype tree (objects outside any scene
// that never wake, their fields already read and their internal references resolved).
// Object::Instantiate copies it; SceneLoader builds scenes from the several-root form.
// References are paths from the file's root ("#", "#Body/Head", "#Body:Rigidbody"; in a
// scene "#RootName/..."); a nested instance's own references stay within it, while the
// overrides written around it resolve in the outer file.
//   {"name": "Grunt", "components": [{"type": "Enemy", "fields": {"speed": 2}}], "children": [...]}
//   {"name": "Map0", "roots": [node, ...]}
#include "engine/core/Resource.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Template final : public Resource {
public:
    Template();
    ~Template() override;

    // Several roots: a scene file.
    bool IsScene() const { return _scene; }
    // The scene's "name" (or the file's name).
    const std::string& SceneName() const { return _sceneName; }
    size_t RootCount() const { return _roots.size(); }
    const GameObject* Root(size_t i = 0) const { return _roots[i].get(); }
    size_t ObjectCount() const { return _objectCount; }

private:
    friend class TemplateParser;
    std::vector<std::unique_ptr<GameObject>> _roots;
    std::string _sceneName;
    bool _scene = false;
    size_t _objectCount = 0;
};

} // namespace engine
