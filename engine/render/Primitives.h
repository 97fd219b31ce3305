#pragma once
// Procedural meshes: everything in the game is built from these. Sizes are in world units
// and centred on the origin; Y is the long axis of capsules, cylinders and cones. Triangles
// face outwards (the renderer culls back faces).
#include "engine/render/Mesh.h"

#include <memory>
#include <string_view>

namespace engine {

class Primitives {
public:
    Primitives() = delete;

    static std::shared_ptr<Mesh> Cube(float size = 1.0f);
    static std::shared_ptr<Mesh> RoundedBox(Vector3 size = Vector3(1.0f), float radius = 0.1f,
                                            int segments = 3);
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int slices = 24, int stacks = 16);
    // Total height, end caps included.
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int slices = 20,
                                         int capStacks = 6);
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int slices = 24);
    // Base at -height/2, apex at +height/2.
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int slices = 24);
    // In the XZ plane, facing +Y.
    static std::shared_ptr<Mesh> Plane(float size = 1.0f, int subdivisions = 1);
    // In the XY plane, facing -Z (towards a camera that looks along +Z).
    static std::shared_ptr<Mesh> Quad(float size = 1.0f);
    // Around the Y axis.
    static std::shared_ptr<Mesh> Torus(float radius = 0.5f, float tubeRadius = 0.15f, int segments = 24,
                                       int sides = 12);

    // The shared default-sized mesh by name ("Cube", "RoundedBox", "Sphere", "Capsule",
    // "Cylinder", "Cone", "Plane", "Quad", "Torus"); null for any other name.
    static std::shared_ptr<Mesh> Shared(std::string_view name);
};

} // namespace engine
