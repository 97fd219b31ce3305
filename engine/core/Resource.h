#pragma once
// Base of everything the resource store hands out. Resources are shared and immutable
// once loaded; a field that references one is written as its store path.
#include <string>

namespace engine {

class Resource {
public:
    Resource() = default;
    virtual ~Resource() = default;
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    // Store path without extension ("Sounds/Effects/Jump"); empty when made in code.
    const std::string& Path() const { return _path; }
    // The last segment of the path.
    std::string Name() const;

private:
    friend class Resources;
    std::string _path;
};

} // namespace engine
