#pragma once
#include "engine/ui/IUiRenderer.h"

namespace engine {

// Draws nothing: headless runs.
class NullUiRenderer final : public IUiRenderer {
public:
    void DrawCanvas(const UiDrawList&) override {}
};

} // namespace engine
