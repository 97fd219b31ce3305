#pragma once
// A floor pressure button that enemies press by standing on it. Its events and its group
// completion are bound in the level data.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/CallList.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/physics/IContactHandler.h"

#include <vector>

namespace engine {
class Material;
class MeshRenderer;
class Transform;
} // namespace engine

namespace Holvane {

class Activator : public HVBehaviour, public engine::IContactHandler {
public:
    // Releases itself when nobody stands on it; otherwise it stays pressed once pressed.
    bool isSwitchButton = false;
    engine::CallList onActivate;
    engine::CallList onDeactivate;
    // Raised when a press completes the group, here and on every button of the group.
    engine::CallList onAllActivated;
    std::vector<engine::Ref<Activator>> associatedButtons;

    // Both act only while the game is playing.
    virtual void Activate();
    virtual void Deactivate();

    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    bool IsActivated() const { return _isActivated; }
    int PressCount() const { return _pressCount; }

protected:
    void Start() override;
    void Update() override;

private:
    static bool IsEnemyCollider(const engine::Collider* other);
    bool GroupComplete() const;
    engine::Transform* Cap() const;
    // The cap's own material instance, fetched each time so a replaced one is never held.
    engine::Material* ButtonMat() const;

    engine::Ref<engine::MeshRenderer> _capRenderer;
    engine::Color _baseMatColor;
    int _pressCount = 0;
    bool _isActivated = false;
};

} // namespace Holvane
