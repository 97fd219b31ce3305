#pragma once
// An image for the GPU: sampled linearly and clamped at the edges. PNG files in the store
// load as textures; the GPU copy follows Version().
#include "engine/core/Resource.h"
#include "engine/render/Image.h"

#include <memory>
#include <string>

namespace engine {

class Texture : public Resource {
public:
    explicit Texture(Image image);
    // Null (and a log line) when the file cannot be read.
    static std::shared_ptr<Texture> Load(const std::string& file);

    uint64_t Id() const { return _id; }
    uint64_t Version() const { return _version; }
    int Width() const { return _image.Width(); }
    int Height() const { return _image.Height(); }
    const Image& GetImage() const { return _image; }
    void SetImage(Image image);

private:
    uint64_t _id;
    uint64_t _version = 1;
    Image _image;
};

} // namespace engine
