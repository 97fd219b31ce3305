#include "Src/Scripts/Menus/AMenu.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<AMenu>("AMenu")
                     .Base<HVBehaviour>()
                     .Method("Display", &AMenu::Display)
                     .Method("Hide", &AMenu::Hide);

} // namespace

AMenu::~AMenu() = default;

void AMenu::Display() { GetGameObject()->SetActive(true); }

void AMenu::Hide() { GetGameObject()->SetActive(false); }

} // namespace Holvane
