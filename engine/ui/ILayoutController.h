#pragma once
namespace engine {

// Sets rectangles: a layout group its children's, a fitter its own. Called top down,
// widths for the whole tree first, then heights.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    // Controllers of the object's own size run before those that place its children.
    virtual bool ControlsOwnSize() const { return false; }
};

} // namespace engine
