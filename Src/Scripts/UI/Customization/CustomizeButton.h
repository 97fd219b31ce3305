#pragma once
// One skin button of the skins panel: its picture, the look of its state, and the
// material or pointer template it stands for.
#include "Src/Scripts/UI/Customization/ButtonState.h"
#include "Src/Scripts/UI/Customization/ButtonType.h"
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

#include <memory>

namespace engine {
class Material;
class UiImage;
class UiSprite;
} // namespace engine

namespace Holvane {

class CustomizeButton;
using CustomizeButtonEventHanlder = engine::Event<CustomizeButton*>;

class CustomizeButton : public HVBehaviour {
public:
    using MaterialRef = std::shared_ptr<const engine::Material>;
    using TemplateRef = std::shared_ptr<const engine::Template>;
    using SpriteRef = std::shared_ptr<const engine::UiSprite>;

    // Raised with this button when it is tapped and holds a material or a template.
    CustomizeButtonEventHanlder OnClicked;
    ButtonType type = ButtonType::Color;

    const MaterialRef& SkinMat() const { return _skinMat; }
    const TemplateRef& LinkedObject() const { return _linkedObject; }
    ButtonState CurrentState() const { return _currentState; }

    void SetState(ButtonState state);
    void SetButton(const engine::Color& color, MaterialRef material);
    void SetButton(SpriteRef sprite, MaterialRef material);
    void SetButton(SpriteRef sprite, TemplateRef linked);
    // What a tap does; the button's own UI button calls it.
    void Tap();

protected:
    // Only binds the tap: the panel that builds the buttons fills their links.
    void OnCreated() override;

private:
    friend struct CustomizeButtonReflection;

    engine::Ref<engine::UiImage> _display;
    engine::Ref<engine::UiImage> _unlockStateElement;
    engine::Ref<engine::GameObject> _rewardedIcone;
    engine::Color _lockedColor = engine::Color::Gray;
    engine::Color _unlockedColor = engine::Color::White;
    engine::Color _selectedColor = engine::Color::Green;
    MaterialRef _skinMat;
    TemplateRef _linkedObject;
    ButtonState _currentState = ButtonState::Locked;
};

} // namespace Holvane
