/*
 * Takes in mesh data and makes it consistent: Set drops bad triangles, rebuilds the bounds and
 * resets to a single submesh, so SetSubMeshes has to come after it. Both raise the version, by
 * which a renderer can tell that its uploaded copy is old.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> nextId{1};
}

Mesh::Mesh(std::string name) : _name(std::move(name)), _id(nextId++) {}

void Mesh::Set(std::vector<Vertex> vertices, std::vector<uint32_t> indices) {
    // Rounds down to full triangles: 8 indices give 6.
    size_t whole = indices.size() / 3 * 3;
    std::vector<uint32_t> kept;
    kept.reserve(whole);
    size_t dropped = 0;
    for (size_t i = 0; i < whole; i += 3) {
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() ||
            indices[i + 2] >= vertices.size()) {
            ++dropped;
            continue;
        }
        kept.insert(kept.end(), indices.begin() + static_cast<long>(i),
                    indices.begin() + static_cast<long>(i + 3));
    }
    if (dropped > 0 || whole != indices.size())
        Log::Warning("[Mesh] " + _name + ": dropped " + std::to_string(dropped) +
                     " triangles with indices out of range or incomplete");
    _vertices = std::move(vertices);
    _indices = std::move(kept);
    _subMeshes = {{0, static_cast<uint32_t>(_indices.size())}};
    _min = _max = _vertices.empty() ? Vector3(0.0f) : _vertices[0].position;
    for (const Vertex& v : _vertices) {
        _min = glm::min(_min, v.position);
        _max = glm::max(_max, v.position);
    }
    ++_version;
}

void Mesh::SetSubMeshes(std::vector<SubMesh> subMeshes) {
    auto total = static_cast<uint32_t>(_indices.size());
    for (SubMesh& s : subMeshes) {
        // The start is clamped first so that the unsigned subtraction cannot wrap. With 12
        // indices, start 9 and count 6 become start 9 and count 3.
        s.firstIndex = std::min(s.firstIndex, total);
        s.indexCount = std::min(s.indexCount, total - s.firstIndex);
    }
    _subMeshes = std::move(subMeshes);
    ++_version;
}

} // namespace engine
