#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// Stays round under non-uniform scale: the largest axis scales the radius.
class SphereCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    ColliderShape Shape() const override;

private:
    float _radius = 0.5f;
};

} // namespace engine
