#pragma once
// Indexed triangles with normals and texture coordinates, split into sub-meshes (one
// material each). Shared between renderers through std::shared_ptr; the GPU copy follows
// Version().
#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Vertex {
    Vector3 position{0.0f};
    Vector3 normal{0.0f, 1.0f, 0.0f};
    Vector2 uv{0.0f};
};

struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class Mesh {
public:
    explicit Mesh(std::string name = "Mesh");

    const std::string& Name() const { return _name; }
    uint64_t Id() const { return _id; }
    uint64_t Version() const { return _version; }

    const std::vector<Vertex>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    const std::vector<SubMesh>& SubMeshes() const { return _subMeshes; }
    // Replaces the geometry as one sub-mesh; indices out of range are dropped with their
    // triangle and logged.
    void Set(std::vector<Vertex> vertices, std::vector<uint32_t> indices);
    // Splits the index list; ranges beyond it are clipped.
    void SetSubMeshes(std::vector<SubMesh> subMeshes);

    Vector3 BoundsMin() const { return _min; }
    Vector3 BoundsMax() const { return _max; }
    Vector3 BoundsCenter() const { return (_min + _max) * 0.5f; }
    Vector3 BoundsExtents() const { return (_max - _min) * 0.5f; }

private:
    std::string _name;
    uint64_t _id;
    uint64_t _version = 0;
    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<SubMesh> _subMeshes;
    Vector3 _min{0.0f};
    Vector3 _max{0.0f};
};

} // namespace engine
