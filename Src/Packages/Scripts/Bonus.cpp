/*
 * Puts a bonus on the character's extra button and takes it off again. Activate switches the
 * button on first and then gives it an icon: a world sprite converted from the UI sprite, or the
 * UI sprite itself, depending on what the character has.
 */
#include "Src/Packages/Scripts/Bonus.h"

#include "Src/Scripts/Player/Character.h"
#include "Src/Scripts/Player/Player.h"

#include "engine/core/Registry.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/UiTexture.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprite.h"

#include <utility>

namespace Holvane {

namespace {

const auto reg = engine::Reflect<Bonus>("Bonus")
                     .Base<HVBehaviour>()
                     .Field("key", &Bonus::key)
                     .Field("sprite", &Bonus::sprite)
                     .Field("cost", &Bonus::cost)
                     .Method("Activate", &Bonus::Activate)
                     .Method("Deactivate", &Bonus::Deactivate);

} // namespace

// The destructor is pure virtual, but derived destructors still call it, so it needs this body.
Bonus::~Bonus() = default;

void Bonus::Activate() {
    Character* character = player() ? player()->character.Get() : nullptr;
    if (!character) return;
    character->UseExtra(true);
    // The sprite renderer comes first: when both targets are set, the image is left as it is.
    if (character->ActionExtraSprite)
        character->ActionExtraSprite->sprite = WorldSprite();
    else if (character->ActionExtraImage)
        character->ActionExtraImage->SetSprite(sprite);
}

void Bonus::Deactivate() {
    if (Character* character = player() ? player()->character.Get() : nullptr) character->UseExtra(false);
}

const engine::Sprite& Bonus::WorldSprite() {
    // Converted at the first call and kept, so later activations reuse the same texture.
    if (_worldSprite) return *_worldSprite;
    _worldSprite.emplace();
    const engine::UiTexture* pixels = sprite ? sprite->Texture() : nullptr;
    // With no texture, or pixels in another format, the cached sprite stays as
    // default-constructed.
    if (!pixels || pixels->Format() != engine::UiTextureFormat::Rgba8) return *_worldSprite;
    _worldSprite->texture = std::make_shared<engine::Texture>(
        engine::Image::FromBottomUp(pixels->Width(), pixels->Height(), pixels->Pixels().data()));
    const engine::Rect& r = sprite->PixelRect();
    _worldSprite->rect = {r.x, r.y, r.width, r.height};
    return *_worldSprite;
}

} // namespace Holvane
