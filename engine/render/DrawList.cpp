/*
 * Builds the lists that a backend draws for one camera. Begin copies the camera, lighting and
 * frustum and empties the last frame's lists; renderers then add meshes and dynamic geometry
 * through Collect, and Finish sorts and merges them. Opaque instances are grouped as they arrive,
 * while each transparent item keeps a view distance in a parallel vector until Finish turns these
 * into one drawing order. The calls must come in that order.
 */
#include "engine/render/DrawList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <numeric>

namespace engine {

size_t DrawList::KeyHash::operator()(const Key& k) const {
    // Hashes the same three fields that Key compares, so equal keys get equal hashes.
    size_t h = std::hash<const void*>()(k.material);
    h ^= std::hash<uint64_t>()(k.mesh) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= std::hash<uint32_t>()(k.firstIndex) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

void DrawList::Begin(const Camera& camera, int width, int height) {
    const Transform* t = camera.GetTransform();
    // At least one pixel each way, so the aspect division below never divides by zero.
    _view.width = std::max(1, width);
    _view.height = std::max(1, height);
    _view.view = camera.ViewMatrix();
    _view.projection =
        camera.ProjectionMatrix(static_cast<float>(_view.width) / static_cast<float>(_view.height));
    _view.viewProjection = _view.projection * _view.view;
    _view.position = t->Position();
    _view.right = t->Right();
    _view.up = t->Up();
    _view.forward = t->Forward();
    _frustum = Frustum(_view.viewProjection);
    // A mask of -1 becomes 32 set bits, which lets every layer through.
    _cullingMask = static_cast<uint32_t>(camera.cullingMask);
    _clear = camera.clearFlags;
    _clearColor = camera.backgroundColor;
    _gradientTop = camera.gradientTop;
    _gradientBottom = camera.gradientBottom;

    // Back to the black default first, so a frame without a main light does not keep the previous
    // one.
    _lighting = {};
    if (const Light* light = Light::Main()) {
        _lighting.direction = light->GetTransform()->Forward();
        _lighting.color = {light->color.r * light->intensity, light->color.g * light->intensity,
                           light->color.b * light->intensity, 1.0f};
    }
    _lighting.ambientSky = RenderSettings::AmbientSky();
    _lighting.ambientGround = RenderSettings::AmbientGround();

    _opaque.clear();
    _transparent.clear();
    _transparentDistance.clear();
    _dynamic.clear();
    _dynamicDistance.clear();
    _order.clear();
    _vertices.clear();
    _indices.clear();
    // The map holds positions in _opaque, so the two must be emptied together.
    _batchOf.clear();
    _culled = 0;
    _drawn = 0;
}

void DrawList::CollectWorld() {
    for (Renderer* r : RenderWorld::Renderers())
        Add(*r);
}

void DrawList::Add(Renderer& renderer) {
    int layer = renderer.GetGameObject()->Layer();
    // The & 31 keeps the shift within the 32 bits of the mask.
    if (!(_cullingMask & (1u << static_cast<unsigned>(layer & 31)))) return;
    renderer.Collect(*this);
}

bool DrawList::Visible(const Vector3& centre, float radius) {
    if (_frustum.Intersects(centre, radius)) return true;
    ++_culled;
    return false;
}

void DrawList::AddMesh(const std::shared_ptr<const Mesh>& mesh, size_t subMesh, const Material& material,
                       const Matrix4& model) {
    if (!mesh || subMesh >= mesh->SubMeshes().size()) return;
    const SubMesh& part = mesh->SubMeshes()[subMesh];
    if (part.indexCount == 0) return;
    ++_drawn;
    if (material.IsTransparent()) {
        _transparent.push_back({mesh, part.firstIndex, part.indexCount, &material, {model}});
        Vector3 centre = Vector3(model * Vector4(mesh->BoundsCenter(), 1.0f));
        // Depth along the view axis rather than straight-line distance, the same measure
        // BeginDynamic uses, so that Finish can compare the two kinds.
        _transparentDistance.push_back(glm::dot(centre - _view.position, _view.forward));
        return;
    }
    Key key{&material, mesh->Id(), part.firstIndex};
    // The value is the position a new batch would take. A second object with the same material,
    // mesh and first index finds that position and only adds its matrix.
    auto [it, added] = _batchOf.try_emplace(key, _opaque.size());
    if (added) _opaque.push_back({mesh, part.firstIndex, part.indexCount, &material, {}});
    _opaque[it->second].models.push_back(model);
}

void DrawList::BeginDynamic(Shading shading, std::shared_ptr<const Texture> texture,
                            const Vector3& sortPoint) {
    // Later vertex numbers count from here. With a base of 10, the third vertex makes the size 13
    // and AddVertex returns 13 - 1 - 10 = 2.
    _dynamicBase = static_cast<uint32_t>(_vertices.size());
    _dynamic.push_back({shading, std::move(texture), static_cast<uint32_t>(_indices.size()), 0});
    _dynamicDistance.push_back(glm::dot(sortPoint - _view.position, _view.forward));
}

uint32_t DrawList::AddVertex(const Vector3& position, const Color& color, const Vector2& uv) {
    _vertices.push_back({position, color, uv});
    return static_cast<uint32_t>(_vertices.size()) - 1 - _dynamicBase;
}

void DrawList::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    // Stored indices are absolute positions in _vertices, which lets Finish move them without
    // rewriting their values.
    _indices.insert(_indices.end(), {_dynamicBase + a, _dynamicBase + b, _dynamicBase + c});
}

void DrawList::EndDynamic() {
    if (_dynamic.empty()) return;
    DynamicBatch& batch = _dynamic.back();
    batch.indexCount = static_cast<uint32_t>(_indices.size()) - batch.firstIndex;
    // A batch without triangles is dropped together with its distance, as both vectors must stay
    // the same length.
    if (batch.indexCount == 0) {
        _dynamic.pop_back();
        _dynamicDistance.pop_back();
    } else {
        ++_drawn;
    }
}

// Sorting moves the batches that _batchOf points to, so no mesh may be added after this until the
// next Begin.
void DrawList::Finish() {
    // Opaque: fewest state changes, material by material.
    std::stable_sort(_opaque.begin(), _opaque.end(), [](const Batch& a, const Batch& b) {
        if (a.material != b.material) return a.material < b.material;
        return a.mesh->Id() < b.mesh->Id();
    });

    // Transparent: farthest first, meshes and dynamic geometry interleaved.
    struct Entry {
        float distance;
        Layered item;
    };
    std::vector<Entry> entries;
    for (size_t i = 0; i < _transparent.size(); ++i)
        entries.push_back({_transparentDistance[i], {false, i}});
    for (size_t i = 0; i < _dynamic.size(); ++i)
        entries.push_back({_dynamicDistance[i], {true, i}});
    // At equal distance meshes come before dynamic batches, as they were entered first.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.distance > b.distance; });

    // Dynamic batches that end up next to each other with the same look become one draw:
    // their indices are rewritten in drawing order first.
    std::vector<uint32_t> indices;
    indices.reserve(_indices.size());
    std::vector<DynamicBatch> merged;
    _order.clear();
    for (const Entry& e : entries) {
        if (!e.item.dynamic) {
            _order.push_back(e.item);
            continue;
        }
        const DynamicBatch& src = _dynamic[e.item.index];
        auto first = static_cast<uint32_t>(indices.size());
        indices.insert(indices.end(), _indices.begin() + src.firstIndex,
                       _indices.begin() + src.firstIndex + src.indexCount);
        // Only the step just before may be joined: a mesh in between has to be blended between the
        // two. Two neighbours of 6 indices with equal shading and texture become one batch of 12.
        if (!_order.empty() && _order.back().dynamic) {
            DynamicBatch& last = merged[_order.back().index];
            if (last.shading == src.shading && last.texture == src.texture) {
                last.indexCount += src.indexCount;
                continue;
            }
        }
        // The range starts at `first`, in the new index list, not at the source batch's old
        // offset.
        merged.push_back({src.shading, src.texture, first, src.indexCount});
        _order.push_back({true, merged.size() - 1});
    }
    _indices = std::move(indices);
    _dynamic = std::move(merged);
    _dynamicDistance.clear();
}

int DrawList::DrawCalls() const {
    // The gradient takes a draw of its own: with 3 opaque, 2 transparent and 1 dynamic batch the
    // total is 7.
    int sky = _clear == CameraClear::Gradient ? 1 : 0;
    return sky + static_cast<int>(_opaque.size() + _transparent.size() + _dynamic.size());
}

} // namespace engine
