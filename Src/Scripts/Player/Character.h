#pragma once
// A controller model: its buttons, hint markers, extra button, pointer socket and skin.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class LineRenderer;
class Material;
class Renderer;
class SpriteRenderer;
class UiImage;
} // namespace engine

namespace Holvane {

class Map;

class Character : public HVBehaviour {
public:
    engine::Ref<engine::GameObject> Action1;
    engine::Ref<engine::GameObject> Action2;
    engine::Ref<engine::GameObject> Action3;
    engine::Ref<engine::GameObject> Action4;
    engine::Ref<engine::GameObject> Arrows;
    std::vector<engine::Ref<engine::GameObject>> CTAs;
    engine::Ref<engine::GameObject> ActionExtra;
    engine::Ref<engine::GameObject> ButtonActionExtra;
    engine::Ref<engine::SpriteRenderer> ActionExtraSprite;
    engine::Ref<engine::UiImage> ActionExtraImage;
    int level = 1;
    bool unlockable = false;
    // The arrow buttons and the joystick arrive with the controller's buttons.
    engine::Ref<engine::GameObject> upArrow;
    engine::Ref<engine::GameObject> downArrow;
    engine::Ref<engine::GameObject> rightArrow;
    engine::Ref<engine::GameObject> leftArrow;
    engine::Ref<engine::GameObject> customJoystick;
    bool canJoystick = true;
    engine::Ref<engine::LineRenderer> BasePointer;
    engine::Ref<engine::Transform> PointerContainter;

    engine::Animator* animator() const { return _animator.Get(); }
    void SetAnimator(engine::Animator* animator);
    bool IsSkinnable() const { return _isSkinnable; }

    void UseExtra(bool use);
    void SetControllerSkin(std::shared_ptr<const engine::Material> mat);
    void SetPointerSkin(const std::shared_ptr<const engine::Template>& pointer);
    void HideElements(Map* map);
    void ResetPosition();

protected:
    void OnCreated() override;
    void Start() override;

private:
    friend struct CharacterReflection;
    engine::Ref<engine::Animator> _animator;
    bool _isSkinnable = false;
    engine::Ref<engine::Renderer> _controllerRenderer;
};

} // namespace Holvane
