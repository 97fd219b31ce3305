/*
 * Keeps hold of the current controller's camera and shakes it on request. Each controller change
 * picks the camera anew and records its local rest position, which CamShake restores when a shake
 * completes. The three presets differ just in the duration and strength they pass on.
 */
#include "Src/Scripts/Cam.h"

#include "Src/Scripts/Player/Character.h"
#include "Src/Scripts/Player/Player.h"

#include "engine/animation/tween/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<Cam>("Cam")
                     .Base<HVBehaviour>()
                     .Field("hvCamera", &Cam::hvCamera)
                     .Method("CamShakeMini", &Cam::CamShakeMini)
                     .Method("CamShakeLight", &Cam::CamShakeLight)
                     .Method("CamShakeHeavy", &Cam::CamShakeHeavy);

constexpr int SHAKE_VIBRATO = 10;
constexpr float SHAKE_RANDOMNESS = 90.0f;

} // namespace

void Cam::OnCreated() {
    HVBehaviour::OnCreated();
    Player* p = player();
    if (!p) return;
    p->OnChangeCharacter.Subscribe(this, &Cam::OnChangeCharacter);
    // A controller built before this component woke is followed too.
    if (p->character) OnChangeCharacter(p->character.Get());
}

// Also accepts null, which leaves no camera to shake; `_basePos` then keeps its previous value.
void Cam::OnChangeCharacter(Character* character) {
    // The first camera that renders: a switched-off camera in the model is skipped.
    hvCamera = nullptr;
    if (character)
        for (engine::Camera* camera : character->GetComponentsInChildren<engine::Camera>())
            if (camera->Enabled()) {
                hvCamera = camera;
                break;
            }
    // Local to the parent, so restoring it after a shake does not undo the controller's own
    // movement.
    if (hvCamera) _basePos = hvCamera->GetTransform()->LocalPosition();
}

void Cam::CamShake(float duration, float strength) {
    engine::Camera* camera = hvCamera.Get();
    if (!camera) {
        engine::Log::Warning("[Cam] no controller camera to shake");
        return;
    }
    // The tween may finish after this component or the camera is gone, so the callback holds
    // references it can test instead of raw pointers.
    engine::Ref<Cam> self(this);
    engine::Ref<engine::Transform> shaken(camera->GetTransform());
    // A running shake is left alone: overlapping shakes each put the camera back when they end.
    engine::Tweens::ShakePosition(shaken.Get(), duration, strength, SHAKE_VIBRATO, SHAKE_RANDOMNESS, false,
                                  true, engine::ShakeRandomness::Full)
        .OnComplete([self, shaken] {
            // The controller may have changed during the shake. `_basePos` then belongs to the new
            // camera, so the old transform must not receive it.
            if (self && shaken && self->hvCamera && self->hvCamera->GetTransform() == shaken.Get())
                shaken->SetLocalPosition(self->_basePos);
        });
}

void Cam::CamShakeMini() { CamShake(0.1f, 0.05f); }
void Cam::CamShakeLight() { CamShake(0.2f, 0.2f); }
void Cam::CamShakeHeavy() { CamShake(0.5f, 0.5f); }

} // namespace Holvane
