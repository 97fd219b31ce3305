#pragma once
// Triangles of a UI element: positions in the element's local space (or the canvas's
// world space once drawn), texture coordinates and vertex colours.
#include "engine/core/Color.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

struct UiVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    Color color;
};

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool Empty() const { return indices.empty(); }

    void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const Color& color) {
        auto base = static_cast<uint32_t>(vertices.size());
        vertices.push_back({{min.x, min.y, 0.0f}, {uvMin.x, uvMin.y}, color});
        vertices.push_back({{min.x, max.y, 0.0f}, {uvMin.x, uvMax.y}, color});
        vertices.push_back({{max.x, max.y, 0.0f}, {uvMax.x, uvMax.y}, color});
        vertices.push_back({{max.x, min.y, 0.0f}, {uvMax.x, uvMin.y}, color});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // A convex polygon as a fan from its first point.
    void AddFan(const std::vector<UiVertex>& polygon) {
        if (polygon.size() < 3) return;
        auto base = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), polygon.begin(), polygon.end());
        for (uint32_t i = 1; i + 1 < polygon.size(); ++i)
            indices.insert(indices.end(), {base, base + i, base + i + 1});
    }
};

} // namespace engine
