/*
 * Gives each texture an id that stays fixed and a version that grows with SetImage, so new pixels
 * can be told from a new texture. The PNG loader is registered during static initialisation.
 */
#include "engine/render/Texture.h"

#include "engine/core/Resources.h"

#include <atomic>

namespace engine {

namespace {

// Atomic, so textures made on different threads get different ids.
std::atomic<uint64_t> nextId{1};

const bool loader = [] {
    Resources::AddLoader<Texture>({".png"}, [](const Resources::File& file) -> std::shared_ptr<Resource> {
        return Texture::Load(file.file.string());
    });
    return true;
}();

} // namespace

Texture::Texture(Image image) : _id(nextId++), _image(std::move(image)) {}

std::shared_ptr<Texture> Texture::Load(const std::string& file) {
    Image image;
    if (!Image::ReadPng(file, image)) return nullptr;
    return std::make_shared<Texture>(std::move(image));
}

void Texture::SetImage(Image image) {
    _image = std::move(image);
    ++_version;
}

} // namespace engine
