#pragma once
// Anything that lethal contact or a level hazard can end: enemies, crates, walls, explosive blocks.
#include <glm/vec3.hpp>

class IDestructible {
public:
    virtual ~IDestructible() = default;
    // `force` is passed on as given; each implementer turns it into its own push from `forceSource`.
    virtual void Destructible(bool ejection, int force, glm::vec3 forceSource) = 0;
};
