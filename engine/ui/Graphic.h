#pragma once
// Base of what a canvas draws and hits. The colour is what code sets; the tint (a
// selectable's transition) and the opacity (toggles, fades) multiply it when drawn.
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/render/UiMesh.h"
#include "engine/ui/IRectSizeHandler.h"

#include <glm/vec2.hpp>

namespace engine {

class Canvas;
class RectTransform;
class UiTexture;

class Graphic : public Behaviour, public IRectSizeHandler {
public:
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color);
    float Opacity() const { return _opacity; }
    void SetOpacity(float opacity);
    const Color& Tint() const { return _tint; }
    void SetTint(const Color& tint) { _tint = tint; }
    // The tint with the opacity on its alpha: what multiplies the geometry's colours.
    Color Multiplier() const { return {_tint.r, _tint.g, _tint.b, _tint.a * _opacity}; }

    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }
    // Whether a point in local space hits this graphic; the rectangle by default.
    virtual bool HitTest(glm::vec2 local) const;

    RectTransform* GetRectTransform() const;
    // The root canvas it is drawn on, or null outside any canvas.
    Canvas* GetCanvas() const;

    // Geometry in local space, rebuilt when something changed; `pixelScale` is the
    // canvas's screen pixels per unit (looked up from the canvas when not given).
    const UiMesh& Mesh();
    const UiMesh& Mesh(float pixelScale);
    // Screen pixels per unit of its canvas: the scale in screen space, 1 in world space.
    float CanvasPixelScale() const;
    virtual const UiTexture* Texture() const { return nullptr; }
    void SetDirty() { _dirty = true; }

    void Awake() override;
    void OnRectSizeChanged() override { SetDirty(); }

protected:
    // Vertex colours are the graphic's own colours; the tint and opacity come on top.
    virtual void BuildMesh(UiMesh& mesh) = 0;
    virtual bool MeshOutOfDate() const { return false; }
    // The pixel scale of the geometry being built or last built.
    float MeshScale() const { return _meshScale; }

private:
    Color _color = Color::White;
    Color _tint = Color::White;
    float _opacity = 1.0f;
    bool _raycastTarget = true;
    bool _dirty = true;
    float _meshScale = 0.0f;
    UiMesh _mesh;
    mutable Ref<RectTransform> _rect;
};

} // namespace engine
