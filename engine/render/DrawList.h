#pragma once
// One frame's drawing, as the GPU will do it, built on the CPU from the enabled renderers
// for one camera: culled against the view, opaque meshes grouped by material and mesh
// into instanced batches, transparent meshes and camera-facing geometry (lines,
// particles, sprites) sorted back to front.
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Renderer;

class DrawList {
public:
    struct View {
        Matrix4 view{1.0f};
        Matrix4 projection{1.0f};
        Matrix4 viewProjection{1.0f};
        Vector3 position{0.0f};
        Vector3 right{1.0f, 0.0f, 0.0f};
        Vector3 up{0.0f, 1.0f, 0.0f};
        Vector3 forward{0.0f, 0.0f, 1.0f};
        int width = 1;
        int height = 1;
    };
    struct Lighting {
        Vector3 direction{0.0f, -1.0f, 0.0f}; // the way the light travels
        Color color = Color::Black;           // times intensity; black: no light
        Color ambientSky;
        Color ambientGround;
    };
    struct Batch {
        std::shared_ptr<const Mesh> mesh;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        const Material* material = nullptr;
        std::vector<Matrix4> models;
    };
    enum class Shading { Plain, Textured, SoftDot };
    struct DynamicVertex {
        Vector3 position;
        Color color;
        Vector2 uv;
    };
    struct DynamicBatch {
        Shading shading = Shading::Plain;
        std::shared_ptr<const Texture> texture;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };
    // One step of the transparent pass: a mesh batch or a dynamic batch.
    struct Layered {
        bool dynamic = false;
        size_t index = 0;
    };

    // Starts a frame seen by `camera` on a target of width x height pixels.
    void Begin(const Camera& camera, int width, int height);
    // Every enabled renderer on a layer the camera draws.
    void CollectWorld();
    void Add(Renderer& renderer);
    // Sorts and merges; the lists below are final after this.
    void Finish();

    // For renderers.
    const View& GetView() const { return _view; }
    // Counts the object as culled when false.
    bool Visible(const Vector3& centre, float radius);
    void AddMesh(const std::shared_ptr<const Mesh>& mesh, size_t subMesh, const Material& material,
                 const Matrix4& model);
    // Camera-facing geometry: BeginDynamic, then vertices and triangles (indices relative
    // to the first vertex added after BeginDynamic), then EndDynamic.
    void BeginDynamic(Shading shading, std::shared_ptr<const Texture> texture, const Vector3& sortPoint);
    uint32_t AddVertex(const Vector3& position, const Color& color, const Vector2& uv);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    void EndDynamic();

    // For the backend.
    CameraClear Clear() const { return _clear; }
    Color ClearColor() const { return _clearColor; }
    Color GradientTop() const { return _gradientTop; }
    Color GradientBottom() const { return _gradientBottom; }
    const Lighting& GetLighting() const { return _lighting; }
    const std::vector<Batch>& Opaque() const { return _opaque; }
    const std::vector<Batch>& TransparentMeshes() const { return _transparent; }
    const std::vector<DynamicBatch>& Dynamic() const { return _dynamic; }
    const std::vector<Layered>& TransparentOrder() const { return _order; }
    const std::vector<DynamicVertex>& DynamicVertices() const { return _vertices; }
    const std::vector<uint32_t>& DynamicIndices() const { return _indices; }

    // What the frame costs.
    int DrawCalls() const;
    int Culled() const { return _culled; }
    int Drawn() const { return _drawn; }

private:
    struct Key {
        const Material* material;
        uint64_t mesh;
        uint32_t firstIndex;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };

    View _view;
    Frustum _frustum;
    uint32_t _cullingMask = 0xffffffffu;
    CameraClear _clear = CameraClear::SolidColor;
    Color _clearColor;
    Color _gradientTop;
    Color _gradientBottom;
    Lighting _lighting;
    std::vector<Batch> _opaque;
    std::vector<Batch> _transparent;
    std::vector<float> _transparentDistance;
    std::vector<DynamicBatch> _dynamic;
    std::vector<float> _dynamicDistance;
    std::vector<Layered> _order;
    std::vector<DynamicVertex> _vertices;
    std::vector<uint32_t> _indices;
    std::unordered_map<Key, size_t, KeyHash> _batchOf;
    uint32_t _dynamicBase = 0;
    int _culled = 0;
    int _drawn = 0;
};

} // namespace engine
