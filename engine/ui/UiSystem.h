#pragma once
// The UI's frame work: layout of every root canvas (after the late updates, and before
// pointer events are hit-tested) and the draw lists the renderer turns into pixels.
#include <vector>

namespace engine {

class Canvas;
class IUiRenderer;
struct UiDrawList;

class UiSystem {
public:
    // Installs the UI's frame steps once: pointer events in the event phase (after the
    // input module's step, which is installed before any canvas exists) and layout
    // after the late updates.
    static void InstallFrameSteps();

    // Screen fit, then every rectangle from its parent, then layout groups and fitters:
    // widths over the whole tree first, then heights.
    static void UpdateLayout();
    static void UpdateLayout(Canvas& root);

    // Root canvases back to front: world space first, then screen space by sorting
    // order, then enabling order.
    static std::vector<Canvas*> DrawOrder();
    // Lays out, then hands the renderer one list per root canvas, back to front.
    static void Draw(IUiRenderer& renderer);
    static void BuildDrawList(Canvas& root, UiDrawList& out);
};

} // namespace engine
