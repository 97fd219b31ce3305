#include "Src/Scripts/Player/Character.h"

#include "Src/Scripts/Map/Map.h"

#include "engine/animation/animator/Animator.h"
#include "engine/core/Registry.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiImage.h"

namespace Holvane {

struct CharacterReflection {
    static inline const auto reg = engine::Reflect<Character>("Character")
                                       .Base<HVBehaviour>()
                                       .Field("Action1", &Character::Action1)
                                       .Field("Action2", &Character::Action2)
                                       .Field("Action3", &Character::Action3)
                                       .Field("Action4", &Character::Action4)
                                       .Field("Arrows", &Character::Arrows)
                                       .Field("CTAs", &Character::CTAs)
                                       .Field("ActionExtra", &Character::ActionExtra)
                                       .Field("ButtonActionExtra", &Character::ButtonActionExtra)
                                       .Field("ActionExtraSprite", &Character::ActionExtraSprite)
                                       .Field("ActionExtraImage", &Character::ActionExtraImage)
                                       .Field("level", &Character::level)
                                       .Field("unlockable", &Character::unlockable)
                                       .Field("upArrow", &Character::upArrow)
                                       .Field("downArrow", &Character::downArrow)
                                       .Field("rightArrow", &Character::rightArrow)
                                       .Field("leftArrow", &Character::leftArrow)
                                       .Field("customJoystick", &Character::customJoystick)
                                       .Field("canJoystick", &Character::canJoystick)
                                       .Field("BasePointer", &Character::BasePointer)
                                       .Field("PointerContainter", &Character::PointerContainter)
                                       .Field("_isSkinnable", &Character::_isSkinnable)
                                       .Field("_controllerRenderer", &Character::_controllerRenderer)
                                       .Method("ResetPosition", &Character::ResetPosition);
};

void Character::OnCreated() {
    HVBehaviour::OnCreated();
    UseExtra(false);
}

void Character::Start() {
    _animator = GetComponent<engine::Animator>();
    if (customJoystick) customJoystick->SetActive(false);
}

void Character::SetAnimator(engine::Animator* animator) { _animator = animator; }

void Character::UseExtra(bool use) {
    if (ActionExtra) ActionExtra->SetActive(use);
    if (ButtonActionExtra) ButtonActionExtra->SetActive(use);
}

void Character::SetControllerSkin(std::shared_ptr<const engine::Material> mat) {
    if (_isSkinnable && _controllerRenderer && mat) _controllerRenderer->SetMaterial(std::move(mat));
}

void Character::SetPointerSkin(const std::shared_ptr<const engine::Template>& pointer) {
    engine::Transform* socket = PointerContainter.Get();
    if (!socket || !pointer) return;
    if (socket->ChildCount() > 0) engine::Object::Destroy(socket->Child(0)->GetGameObject());
    engine::Object::Instantiate(pointer, socket->GetGameObject());
}

void Character::HideElements(Map* map) {
    if (!map) return;
    const bool hide[] = {map->hideAction1, map->hideAction2, map->hideAction3, map->hideAction4};
    engine::Ref<engine::GameObject>* actions[] = {&Action1, &Action2, &Action3, &Action4};
    for (int i = 0; i < 4; ++i)
        if (*actions[i]) (*actions[i])->SetActive(!hide[i]);
    if (Arrows) Arrows->SetActive(!map->hideArrows);
}

void Character::ResetPosition() {
    GetTransform()->SetLocalPosition({0.0f, 1.5f, 0.0f});
    GetTransform()->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
}

} // namespace Holvane
