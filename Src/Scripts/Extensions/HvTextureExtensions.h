#pragma once
// Texture copies and pixel recolouring.
#include "engine/core/Color.h"
#include "engine/render/Texture.h"

#include <memory>

class HvTextureExtensions {
public:
    HvTextureExtensions() = delete;

    // Same size and pixels; null for null.
    static std::shared_ptr<engine::Texture> Duplicate(const engine::Texture* texture);
    // Our textures keep their pixels in memory, so any texture reads back as it is.
    static std::shared_ptr<engine::Texture> DuplicateReadable(const engine::Texture* texture);
    // Pixels within a squared four-channel difference of 1e-10 of `color` become `replacement`.
    static void ReplaceColor(engine::Texture* texture, const engine::Color& color,
                             const engine::Color& replacement);
};
