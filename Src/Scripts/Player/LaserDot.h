#pragma once
// Makes the controller's beam read against sky and ground: a dark edge runs along it, and a
// dot in the beam's own colour sits where it meets something, hidden while it meets nothing.
// It sits on the beam's object and draws nothing of the beam itself, which Player keeps.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/LineRenderer.h"

namespace Holvane {

class LaserDot : public HVBehaviour {
public:
    float range = 35.0f;
    engine::Ref<engine::GameObject> dot;
    engine::Ref<engine::LineRenderer> edge;

protected:
    void LateUpdate() override;
};

} // namespace Holvane
