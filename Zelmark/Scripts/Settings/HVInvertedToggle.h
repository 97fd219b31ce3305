#pragma once
// A toggle whose graphic shows the opposite of a plain toggle's: hidden while on.
#include "engine/ui/Toggle.h"

class HVInvertedToggle : public engine::Toggle {
public:
    void InvertGraphic(bool value);

    void Awake() override;
    void Start() override;

private:
    static const bool _reflected;
};
