#include "engine/animation/rig/RigPart.h"

#include "engine/core/Registry.h"

namespace engine {

namespace {
const auto reg = Reflect<RigPart>("RigPart").Base<Component>();
} // namespace

bool RigPart::ParseShape(std::string_view name, PartShape& out) {
    static const std::pair<std::string_view, PartShape> names[] = {
        {"None", PartShape::None},     {"Cube", PartShape::Cube},       {"RoundedBox", PartShape::RoundedBox},
        {"Sphere", PartShape::Sphere}, {"Capsule", PartShape::Capsule}, {"Cylinder", PartShape::Cylinder},
    };
    for (auto [n, s] : names)
        if (n == name) {
            out = s;
            return true;
        }
    return false;
}

} // namespace engine
