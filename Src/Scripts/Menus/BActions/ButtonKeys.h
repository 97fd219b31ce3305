#pragma once
// Desktop keys that hold the controller's buttons as a second finger while the mouse aims:
// the arrows or WASD for the arrows, Space jump, J slash, K grow, L interact, E extra, and a
// letter for each power button that the controller carries (H head burst, G energy ball,
// P pulse, T attraction, F freeze, Y ally, R spinner).
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/Key.h"

#include <vector>

namespace Holvane {

class ButtonKeys : public HVBehaviour {
protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    struct Binding {
        std::vector<engine::Key> keys;
        engine::Ref<engine::GameObject> button;
        bool held = false;
    };

    // Finds the controller's buttons, below this object.
    void Bind();
    void Press(Binding& binding, int index);
    void Let(Binding& binding, int index);

    std::vector<Binding> _bindings;
};

} // namespace Holvane
