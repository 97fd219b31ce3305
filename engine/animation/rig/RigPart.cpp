/*
 * Registers the part shapes, the ragdoll settings and the rig part component with the engine's
 * reflection during static initialisation, and turns a shape's name into its enum value. The
 * lookup goes through the registered enum rather than a list of its own, so a shape added to the
 * enum needs a Value entry here before it can be found by name.
 */
#include "engine/animation/rig/RigPart.h"

#include "engine/core/ReflectEnum.h"
#include "engine/core/Registry.h"

namespace engine {

namespace {

const auto regShape = ReflectEnum<PartShape>("PartShape")
                          .Value("None", PartShape::None)
                          .Value("Cube", PartShape::Cube)
                          .Value("RoundedBox", PartShape::RoundedBox)
                          .Value("Sphere", PartShape::Sphere)
                          .Value("Capsule", PartShape::Capsule)
                          .Value("Cylinder", PartShape::Cylinder);
const auto regRagdoll = Reflect<PartRagdoll>("PartRagdoll")
                            .Field("mass", &PartRagdoll::mass)
                            .Field("swing", &PartRagdoll::swing)
                            .Field("twist", &PartRagdoll::twist);
// The same keys as a part in a rig file.
const auto reg = Reflect<RigPart>("RigPart")
                     .Base<Component>()
                     .Field("shape", &RigPart::shape)
                     .Field("size", &RigPart::size)
                     .Field("radius", &RigPart::radius)
                     .Field("height", &RigPart::height)
                     .Field("center", &RigPart::center)
                     .Field("shapeRotation", &RigPart::shapeEuler)
                     .Field("material", &RigPart::material)
                     .Field("ragdoll", &RigPart::ragdoll);

} // namespace

// The match is exact, case included. `out` is written only on success, so the caller's default
// survives an unknown name.
bool RigPart::ParseShape(std::string_view name, PartShape& out) {
    const EnumInfo* info = Registry::FindEnum(typeid(PartShape));
    // A missing registration is reported the same way as an unknown name.
    if (!info) return false;
    for (const auto& [n, v] : info->values)
        if (n == name) {
            out = static_cast<PartShape>(v);
            return true;
        }
    return false;
}

} // namespace engine
