#pragma once
// The skins panel: three grids of skin buttons (colours, specials, pointers), unlocking by
// rewarded video, the saved button states, and the chosen skins put on the controller.
#include "Src/Scripts/UI/Customization/CustomizeButton.h"
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

#include <memory>
#include <vector>

namespace engine {
class Button;
class Material;
class UiSprite;
} // namespace engine

namespace Holvane {

class CustomizeMenu : public HVBehaviour {
public:
    using MaterialRef = std::shared_ptr<const engine::Material>;
    using TemplateRef = std::shared_ptr<const engine::Template>;
    using SpriteRef = std::shared_ptr<const engine::UiSprite>;
    using Buttons = std::vector<engine::Ref<CustomizeButton>>;

    struct ColorSkinInfo {
        MaterialRef Material;
        bool IsFree = false;
    };
    struct SpecialSkinInfo {
        SpriteRef Icone;
        MaterialRef Material;
        bool IsFree = false;
    };
    struct PointerSkinInfo {
        SpriteRef Icone;
        TemplateRef PointerTemplate;
        bool IsFree = false;
    };

    // Builds the buttons and restores the saved states; once, from the home screen.
    void Init();
    // Grants a random locked special skin (never one of the first three) and wears it.
    void GetRandomSkin();

    CustomizeButton* SelectedSkinButton() const { return _selectedSkinButton.Get(); }
    CustomizeButton* SelectedPointerButton() const { return _selectedPointerButton.Get(); }
    const Buttons& ColorButtons() const { return _colorButtons; }
    const Buttons& SpecialButtons() const { return _specialButtons; }
    const Buttons& PointerButtons() const { return _pointerButtons; }
    // The exit button's work: wear the selection, then close.
    void Close();

protected:
    // Binds the exit button only: the home screen's creation step has already built the panel.
    void OnCreated() override;

private:
    friend struct CustomizeMenuReflection;

    CustomizeButton* MakeButton(const TemplateRef& buttonTemplate, engine::Transform* container);
    void SetButtons();
    std::vector<int> SaveColorSkins();
    std::vector<int> SaveSpecialSkins();
    std::vector<int> SavePointerSkins();
    void OnSkinChange(CustomizeButton* button);
    void OnPointerChange(CustomizeButton* button);
    // Selects at once when unlocked, else after a rewarded video watched to the end.
    void Unlock(CustomizeButton* button, void (CustomizeMenu::*select)(CustomizeButton*));
    void SetSkin(CustomizeButton* button);
    void SetPointer(CustomizeButton* button);
    void WearSkin(CustomizeButton* button);
    void WearPointer(CustomizeButton* button);

    std::vector<ColorSkinInfo> _colorSkinList;
    std::vector<SpecialSkinInfo> _specialSkinList;
    std::vector<PointerSkinInfo> _pointerSkinList;
    engine::Ref<engine::Transform> _colorButtonContainer;
    engine::Ref<engine::Transform> _skinButtonContainer;
    engine::Ref<engine::Transform> _pointerButtonContainer;
    TemplateRef _colorButtonTemplate;
    TemplateRef _skinButtonTemplate;
    TemplateRef _pointerButtonTemplate;
    engine::Ref<engine::Button> _lockButton;
    engine::Ref<engine::GameObject> _pointersElement;
    engine::Ref<engine::Button> _exitButton;
    Buttons _colorButtons;
    Buttons _specialButtons;
    Buttons _pointerButtons;
    engine::Ref<CustomizeButton> _selectedSkinButton;
    engine::Ref<CustomizeButton> _selectedPointerButton;
};

} // namespace Holvane
