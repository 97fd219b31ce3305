/*
 * Keeps a graphic's geometry cached and rebuilds it on demand. Setters and size changes only mark
 * it dirty; the next Mesh call compares the flag, the pixel scale and MeshOutOfDate, then lets the
 * subclass fill the mesh.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

namespace {
const auto reg = Reflect<Graphic>("Graphic")
                     .Base<Behaviour>()
                     .Property("color", &Graphic::GetColor, &Graphic::SetColor)
                     .Property("raycastTarget", &Graphic::RaycastTarget, &Graphic::SetRaycastTarget);
}

void Graphic::SetColor(const Color& color) {
    if (color == _color) return;
    _color = color;
    SetDirty();
}

// Does not mark the mesh dirty: opacity reaches the drawing through Multiplier, not through vertex
// colours.
void Graphic::SetOpacity(float opacity) { _opacity = std::clamp(opacity, 0.0f, 1.0f); }

bool Graphic::HitTest(glm::vec2 local) const { return GetRectTransform()->GetRect().Contains(local); }

RectTransform* Graphic::GetRectTransform() const {
    // Looked up once and kept; an empty reference is looked up again on the next call.
    if (!_rect) _rect = RectTransform::Of(_gameObject);
    return _rect.Get();
}

float Graphic::CanvasPixelScale() const {
    Canvas* canvas = GetCanvas();
    return canvas && canvas->GetRenderMode() == Canvas::RenderMode::ScreenSpace ? canvas->ScaleFactor()
                                                                                : 1.0f;
}

Canvas* Graphic::GetCanvas() const {
    Canvas* canvas = _gameObject->GetComponentInParent<Canvas>();
    return canvas ? canvas->RootCanvas() : nullptr;
}

const UiMesh& Graphic::Mesh() { return Mesh(CanvasPixelScale()); }

const UiMesh& Graphic::Mesh(float pixelScale) {
    if (_dirty || pixelScale != _meshScale || MeshOutOfDate()) {
        // Stored before BuildMesh, which can read it through MeshScale.
        _meshScale = pixelScale;
        _mesh.Clear();
        BuildMesh(_mesh);
        _dirty = false;
    }
    return _mesh;
}

void Graphic::Awake() { GetRectTransform(); }

} // namespace engine
