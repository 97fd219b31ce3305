#pragma once
// What is there to draw: every enabled renderer, camera and light, in the order they
// were enabled. Components add and remove themselves on enable and disable.
#include <vector>

namespace engine {

class Camera;
class Light;
class Renderer;

class RenderWorld {
public:
    RenderWorld() = delete;

    static void Add(Renderer* renderer);
    static void Remove(Renderer* renderer);
    static void Add(Camera* camera);
    static void Remove(Camera* camera);
    static void Add(Light* light);
    static void Remove(Light* light);

    static const std::vector<Renderer*>& Renderers();
    static const std::vector<Camera*>& Cameras();
    static const std::vector<Light*>& Lights();
};

} // namespace engine
