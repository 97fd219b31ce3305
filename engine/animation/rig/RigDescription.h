#pragma once
// A rig as data: named parts, each under an earlier one, with its rest placement and
// its primitive. A resource ("Rigs/Humanoid").
//
//   {"name": "Humanoid", "parts": [
//     {"name": "Pelvis", "position": [0, 0.95, 0], "shape": "RoundedBox", "size": [0.34, 0.2, 0.2],
//      "ragdoll": {"mass": 10}},
//     {"name": "Head", "parent": "Pelvis", "position": [0, 0.7, 0], "shape": "Sphere", "size": [0.26, 0.26,
//     0.26]},
//     {"name": "WeaponSocket", "parent": "Head"}]}
#include "engine/animation/rig/RigPart.h"
#include "engine/core/Json.h"
#include "engine/core/Resource.h"

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct RigPartDescription {
    std::string name;
    int parent = -1; // index of an earlier part; -1: the rig's root
    glm::vec3 position{0.0f};
    glm::vec3 euler{0.0f};
    PartShape shape = PartShape::None;
    glm::vec3 size{1.0f};
    float radius = 0.5f;
    float height = 1.0f;
    glm::vec3 center{0.0f};
    glm::vec3 shapeEuler{0.0f};
    int material = 0;
    PartRagdoll ragdoll;
};

class RigDescription final : public Resource {
public:
    // Null on a malformed rig, with the reason in `error`.
    static std::shared_ptr<RigDescription> FromJson(const Json& json, std::string& error);

    // The name of the root object the rig builds.
    const std::string& RootName() const { return _name; }
    const std::vector<RigPartDescription>& Parts() const { return _parts; }
    // "Pelvis/Spine/Head": the part's path from the rig's root.
    std::string PathOf(size_t part) const;

private:
    std::string _name;
    std::vector<RigPartDescription> _parts;
};

} // namespace engine
