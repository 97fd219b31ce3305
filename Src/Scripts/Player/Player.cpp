#include "Src/Scripts/Player/Player.h"

#include "Src/Scripts/Player/Character.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<Player>("Player").Base<HVBehaviour>().Field("character", &Player::character);

} // namespace

void Player::OnCreated() {
    HVBehaviour::OnCreated();
    if (!character) character = engine::Ref<Character>(GetComponentInChildren<Character>(true));
}

} // namespace Holvane
