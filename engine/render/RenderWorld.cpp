/*
 * Holds three lists of raw pointers, for renderers, cameras and lights, reached through one
 * accessor that creates them on first use. The lists own nothing, so a component must take itself
 * out before it dies. The getters return live references, so a list must not be changed while a
 * caller iterates over it.
 */
#include "engine/render/RenderWorld.h"

#include <algorithm>

namespace engine {

namespace {

struct Lists {
    std::vector<Renderer*> renderers;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
};

// Never freed: components leaving at exit still remove themselves from it.
Lists& L() {
    static Lists* lists = new Lists;
    return *lists;
}

template <class T> void AddOnce(std::vector<T*>& list, T* item) {
    // Null and duplicates are ignored: adding A, B, A leaves A, B, so one Remove is enough.
    if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T> void RemoveItem(std::vector<T*>& list, T* item) {
    // Order matters (first camera, first light), so no swap-and-pop.
    if (auto it = std::find(list.begin(), list.end(), item); it != list.end()) list.erase(it);
}

} // namespace

void RenderWorld::Add(Renderer* r) { AddOnce(L().renderers, r); }
void RenderWorld::Remove(Renderer* r) { RemoveItem(L().renderers, r); }
void RenderWorld::Add(Camera* c) { AddOnce(L().cameras, c); }
void RenderWorld::Remove(Camera* c) { RemoveItem(L().cameras, c); }
void RenderWorld::Add(Light* l) { AddOnce(L().lights, l); }
void RenderWorld::Remove(Light* l) { RemoveItem(L().lights, l); }

const std::vector<Renderer*>& RenderWorld::Renderers() { return L().renderers; }
const std::vector<Camera*>& RenderWorld::Cameras() { return L().cameras; }
const std::vector<Light*>& RenderWorld::Lights() { return L().lights; }

} // namespace engine
