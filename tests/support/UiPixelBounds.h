#pragma once
// The screen pixels (of a screen-space canvas) that a UI graphic's geometry covers.
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

#include <glm/common.hpp>

namespace test_support {

inline engine::Rect PixelBounds(engine::Graphic* g) {
    const engine::UiMesh& m = g->Mesh();
    const glm::mat4& world = g->GetTransform()->LocalToWorld();
    glm::vec2 lo{1e9f}, hi{-1e9f};
    for (auto& v : m.vertices) {
        glm::vec2 p{world * glm::vec4(v.position, 1.0f)};
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return engine::Rect::MinMax(glm::floor(lo), glm::ceil(hi));
}

} // namespace test_support
