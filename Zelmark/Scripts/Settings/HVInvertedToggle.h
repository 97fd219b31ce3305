#pragma once
// A toggle whose graphic shows the opposite of a plain toggle's: hidden while on, also when
// the value is set without notification.
#include "engine/ui/Toggle.h"

class HVInvertedToggle : public engine::Toggle {
public:
    void InvertGraphic(bool value);

    void Awake() override;
    void Start() override;

protected:
    void ShowGraphic() override;

private:
    static const bool _reflected;
};
