/*
 * Lists a scene's root objects as raw pointers, with ownership staying in _roots, and finds
 * objects by slash-separated path.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

Scene::~Scene() = default;

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> out;
    out.reserve(_roots.size());
    for (auto& r : _roots) out.push_back(r.get());
    return out;
}

GameObject* Scene::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : _roots) {
        if (r->Name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        // Roots may share a name, so a miss below one goes on to the next.
        if (GameObject* found = r->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

} // namespace engine
