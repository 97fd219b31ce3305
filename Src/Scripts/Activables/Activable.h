#pragma once
// Base of the props that level-data events, or the start of play, set going. The base
// operations do nothing.
#include "Src/Scripts/Utils/HVBehaviour.h"

namespace Holvane {

class Activable : public HVBehaviour {
public:
    // Starts the automatic behaviour by itself on the first frame of play.
    bool automaticMove = false;
    // The last fraction given to ActivateStep, unclamped.
    float progression = 0.0f;

    virtual void Activate() {}
    virtual void Deactivate() {}
    virtual void AutomaticBehaviour() {}
    virtual void ActivateStep(float newprogression);

    bool AutomaticStarted() const { return _activated; }

protected:
    void Update() override;

private:
    bool _activated = false;
};

} // namespace Holvane
