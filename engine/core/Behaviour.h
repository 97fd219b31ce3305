#pragma once
#include "engine/core/Component.h"

namespace engine {

// A component with an enabled flag and frame calls. OnEnable and OnDisable run only on
// real transitions; a disabled behaviour gets no frame calls but keeps its event
// subscriptions.
class Behaviour : public Component {
public:
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, awake and on an object active in the hierarchy.
    bool IsActiveAndEnabled() const { return _on; }

    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}

protected:
    // For components with no frame, late or physics-step work (colliders, bodies): they stay
    // out of the frame's lists, so a pile of them costs the frame nothing; their enable,
    // disable and start steps run as usual.
    void SkipFrameCalls() { _frameCalls = false; }

private:
    friend class Runtime;
    bool _frameCalls = true;
    bool _enabled = true;
    bool _on = false;
    bool _started = false;
    bool _startQueued = false;
    int _liveIndex = -1;
};

} // namespace engine
