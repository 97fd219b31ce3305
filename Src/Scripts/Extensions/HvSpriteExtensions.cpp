/*
 * Builds a new sprite over a pixel copy of the source's texture, keeping its scale but not its
 * rect or pivot.
 */
#include "Src/Scripts/Extensions/HvSpriteExtensions.h"

#include "Src/Scripts/Extensions/HvTextureExtensions.h"

engine::Sprite HvSpriteExtensions::Duplicate(const engine::Sprite& sprite) {
    engine::Sprite copy;
    copy.texture = HvTextureExtensions::Duplicate(sprite.texture.get());
    copy.rect = glm::vec4(0.0f);
    copy.pivot = {0.5f, 0.5f};
    copy.pixelsPerUnit = sprite.pixelsPerUnit;
    return copy;
}
