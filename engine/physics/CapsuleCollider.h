#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// Height is end to end along `direction` (0 = X, 1 = Y, 2 = Z); the larger of the two other
// axes scales the radius.
class CapsuleCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    int Direction() const { return _direction; }
    void SetDirection(int axis);

    ColliderShape Shape() const override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

} // namespace engine
