#pragma once
// Builds a rig's part objects, each with its RigPart, below a root object.
#include <memory>
#include <string>

namespace engine {

class GameObject;
class RigDescription;

class RigBuilder {
public:
    // Below a new root named after the rig.
    static GameObject* Build(const RigDescription& rig, GameObject* parent = nullptr);
    // From the resource store; null (and a log line) when the rig cannot be read.
    static GameObject* Build(const std::string& path, GameObject* parent = nullptr);
    // Below `root` itself.
    static void BuildParts(const RigDescription& rig, GameObject* root);
};

} // namespace engine
