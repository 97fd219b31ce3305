#pragma once
// Clips what is drawn and hit below it to its rectangle (scroll lists, viewports).
#include "engine/core/Behaviour.h"

namespace engine {

class Mask : public Behaviour {
public:
    // Whether the graphic on the mask's own object is drawn.
    bool ShowMaskGraphic() const { return _showGraphic; }
    void SetShowMaskGraphic(bool on) { _showGraphic = on; }

private:
    bool _showGraphic = true;
};

} // namespace engine
