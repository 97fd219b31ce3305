#pragma once
#include "engine/render/IUiRenderer.h"

namespace engine {

// Draws nothing: headless runs.
class NullUiRenderer final : public IUiRenderer {
public:
    void DrawCanvas(const UiDrawList&) override {}
};

} // namespace engine
