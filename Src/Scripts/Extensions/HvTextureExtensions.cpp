/*
 * Copies textures and recolours pixels through the image each texture holds. The two copies return
 * a new texture that shares no ownership with the source, while ReplaceColor changes the given
 * texture. A null texture is accepted throughout and gives null or no change.
 */
#include "Src/Scripts/Extensions/HvTextureExtensions.h"

std::shared_ptr<engine::Texture> HvTextureExtensions::Duplicate(const engine::Texture* texture) {
    if (!texture) return nullptr;
    const engine::Image& source = texture->GetImage();
    engine::Image copy(source.Width(), source.Height());
    for (int y = 0; y < source.Height(); ++y)
        for (int x = 0; x < source.Width(); ++x)
            copy.Set(x, y, source.At(x, y));
    return std::make_shared<engine::Texture>(std::move(copy));
}

std::shared_ptr<engine::Texture> HvTextureExtensions::DuplicateReadable(const engine::Texture* texture) {
    if (!texture) return nullptr;
    return std::make_shared<engine::Texture>(texture->GetImage());
}

void HvTextureExtensions::ReplaceColor(engine::Texture* texture, const engine::Color& color,
                                       const engine::Color& replacement) {
    if (!texture) return;
    // The work is done on a copy of the image, and the texture changes once, in SetImage.
    engine::Image image = texture->GetImage();
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            engine::Color c = image.At(x, y);
            float dr = c.r - color.r, dg = c.g - color.g, db = c.b - color.b, da = c.a - color.a;
            // The limit is a distance of 0.00001, far below one 8-bit step (about 0.0039), so in
            // practice only an exact match is replaced, alpha included.
            if (dr * dr + dg * dg + db * db + da * da < 1e-10f) image.Set(x, y, replacement);
        }
    }
    texture->SetImage(std::move(image));
}
