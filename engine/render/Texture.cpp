#include "engine/render/Texture.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> nextId{1};
}

Texture::Texture(Image image, std::string name)
    : _name(std::move(name)), _id(nextId++), _image(std::move(image)) {}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    Image image;
    if (!Image::ReadPng(path, image)) return nullptr;
    return std::make_shared<Texture>(std::move(image), path);
}

void Texture::SetImage(Image image) {
    _image = std::move(image);
    ++_version;
}

} // namespace engine
