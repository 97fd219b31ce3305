#pragma once
// A marker component for objects that interact; it does nothing.
#include "engine/core/Behaviour.h"

class IInteractor : public engine::Behaviour {
public:
    void Start() override {}
    void Update() override {}
};
