#pragma once
// Loads a scene file from the store ({"name": ..., "roots": [node, ...]}) and makes it the
// active scene: the old scene's objects are destroyed, objects that survive scene loads
// stay, and the new objects wake as one batch in creation order. Inside a frame the
// change waits for the end of the frame.
#include <string_view>

namespace engine {

class SceneLoader {
public:
    // False (with a log line) when the file is missing or bad; the active scene is kept.
    static bool Load(std::string_view path);
};

} // namespace engine
