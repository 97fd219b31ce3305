#pragma once
// The root of a UI tree. A screen-space canvas covers the screen: its world space is
// the screen in pixels (origin at the lower-left corner, y up) and its rectangle is the
// screen divided by its scale factor. A world-space canvas is placed like any object
// and is hit through its event camera (the main camera unless one is set).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

class Camera;
class CanvasScaler;
class RectTransform;

class Canvas : public Behaviour {
public:
    enum class RenderMode { ScreenSpace, WorldSpace };

    // The screen's size in pixels (engine::Screen).
    static glm::vec2 ScreenSize();
    // Enabled canvases with no enabled canvas above them, in the order they were enabled.
    static std::vector<Canvas*> RootCanvases();
    // The world ray through a screen point for the tree under `root`; false when a
    // world-space canvas has no camera.
    static bool ScreenRay(const Canvas* root, glm::vec2 screen, glm::vec3& origin, glm::vec3& direction);

    RenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode) {
        _renderMode = mode;
        _layoutDirty = true;
    }
    // Higher draws above and is hit first.
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // Screen pixels per canvas unit; a scaler on the object sets it every layout pass.
    float ScaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float scale);
    // The camera a world-space canvas is hit through; the main camera when unset.
    Camera* EventCamera() const;
    void SetEventCamera(Camera* camera);

    bool IsRoot() const;
    Canvas* RootCanvas();
    const Canvas* RootCanvas() const;
    RectTransform* GetRectTransform() const;
    uint64_t EnableOrder() const { return _enableOrder; }

    // A root screen-space canvas takes the screen's size at its scale; the layout pass
    // calls it before laying out the tree.
    void FitScreen();

    // The canvases at and above `object` lay their trees out again at the next layout
    // pass. Rectangles, layout settings, texts and pictures that size an element call
    // it; changes of objects, components, active or enabled flags anywhere relayout
    // every tree. An unchanged tree keeps its layout and is not walked.
    static void MarkLayoutDirty(const GameObject* object);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The canvases on the ancestor `depth` levels up, looked for again only when that
    // ancestor or its component list changed: the layout asks for every canvas each frame.
    const std::vector<const Canvas*>& CanvasesAbove(const GameObject* ancestor, size_t depth) const;
    struct Above {
        ObjectId object;
        uint64_t structure = 0;
        std::vector<const Canvas*> canvases;
    };
    mutable std::vector<Above> _above;
    // The scaler on this object, looked for again only after objects or components changed.
    Ref<CanvasScaler> _scaler;
    uint64_t _scalerAt = 0;

    friend class UiSystem;
    bool _layoutDirty = true;
    uint64_t _laidOutAt = 0; // GameObject::Revision() when the tree was last laid out

    static const bool _registered;
    RenderMode _renderMode = RenderMode::ScreenSpace;
    int _sortingOrder = 0;
    float _scaleFactor = 1.0f;
    Ref<Camera> _eventCamera;
    uint64_t _enableOrder = 0;
};

} // namespace engine
