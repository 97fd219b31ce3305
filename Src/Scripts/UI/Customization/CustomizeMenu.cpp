/*
 * Builds the skins panel, restores its saved states, and handles choosing, unlocking and wearing
 * skins. Init creates one button per configured entry in three lists and then calls SetButtons,
 * which lays the stored integers over them by index. Colour and special skins share a single
 * selection, while pointers have their own. Taps lead through Unlock to SetSkin or SetPointer,
 * which save at once; the character changes only when the panel closes or a random skin is
 * granted.
 */
#include "Src/Scripts/UI/Customization/CustomizeMenu.h"

#include "Src/Scripts/Player/Character.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Utils/DataManager.h"

#include "Zelmark/Scripts/Abstracts/ADataManager.h"
#include "Zelmark/Scripts/AdsManager.h"
#include "Zelmark/Scripts/HVManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSprite.h"

#include <string>

namespace Holvane {

// Registers the three entry structs before the menu itself, whose skin lists are made of them.
struct CustomizeMenuReflection {
    using Menu = CustomizeMenu;
    static inline const auto regColor = engine::Reflect<Menu::ColorSkinInfo>("CustomizeMenu.ColorSkinInfo")
                                            .Field("Material", &Menu::ColorSkinInfo::Material)
                                            .Field("IsFree", &Menu::ColorSkinInfo::IsFree);
    static inline const auto regSpecial =
        engine::Reflect<Menu::SpecialSkinInfo>("CustomizeMenu.SpecialSkinInfo")
            .Field("Icone", &Menu::SpecialSkinInfo::Icone)
            .Field("Material", &Menu::SpecialSkinInfo::Material)
            .Field("IsFree", &Menu::SpecialSkinInfo::IsFree);
    static inline const auto regPointer =
        engine::Reflect<Menu::PointerSkinInfo>("CustomizeMenu.PointerSkinInfo")
            .Field("Icone", &Menu::PointerSkinInfo::Icone)
            .Field("PointerTemplate", &Menu::PointerSkinInfo::PointerTemplate)
            .Field("IsFree", &Menu::PointerSkinInfo::IsFree);
    static inline const auto reg = engine::Reflect<Menu>("CustomizeMenu")
                                       .Base<HVBehaviour>()
                                       .Field("_colorSkinList", &Menu::_colorSkinList)
                                       .Field("_specialSkinList", &Menu::_specialSkinList)
                                       .Field("_pointerSkinList", &Menu::_pointerSkinList)
                                       .Field("_colorButtonContainer", &Menu::_colorButtonContainer)
                                       .Field("_skinButtonContainer", &Menu::_skinButtonContainer)
                                       .Field("_pointerButtonContainer", &Menu::_pointerButtonContainer)
                                       .Field("_colorButtonTemplate", &Menu::_colorButtonTemplate)
                                       .Field("_skinButtonTemplate", &Menu::_skinButtonTemplate)
                                       .Field("_pointerButtonTemplate", &Menu::_pointerButtonTemplate)
                                       .Field("_lockButton", &Menu::_lockButton)
                                       .Field("_pointersElement", &Menu::_pointersElement)
                                       .Field("_exitButton", &Menu::_exitButton)
                                       .Method("Init", &Menu::Init)
                                       .Method("GetRandomSkin", &Menu::GetRandomSkin)
                                       .Method("Close", &Menu::Close);
};

namespace {

// The first special skins are never granted by the rating reward.
constexpr size_t FIRST_GRANTED_SPECIAL = 3;

// Gives one integer per button, in list order. A button that is gone is written as Locked instead
// of being left out, so the later ones keep their index: Selected, gone, Unlocked becomes 2, 0, 1.
std::vector<int> States(const CustomizeMenu::Buttons& buttons) {
    std::vector<int> states;
    states.reserve(buttons.size());
    for (const auto& button : buttons)
        states.push_back(static_cast<int>(button ? button->CurrentState() : ButtonState::Locked));
    return states;
}

// Accepts 0 to 2. It has to run before a stored integer is cast to ButtonState, since a cast does
// not check the range.
bool IsState(int value) { return value >= 0 && value <= static_cast<int>(ButtonState::Selected); }

} // namespace

void CustomizeMenu::OnCreated() {
    if (_exitButton) _exitButton->OnClick().AddListener(this, [this] { Close(); });
    if (_colorSkinList.empty() || _specialSkinList.empty()) engine::Log::Warning("NO SKIN ELEMENTS SET");
}

// Returns null after logging when a button cannot be made, and callers skip that entry. The
// CustomizeButton must sit on the root of the template.
CustomizeButton* CustomizeMenu::MakeButton(const TemplateRef& buttonTemplate, engine::Transform* container) {
    if (!buttonTemplate || !container) {
        engine::Log::Error("[Customize] a skin button template or its container is not set");
        return nullptr;
    }
    engine::GameObject* instance = engine::Object::Instantiate(buttonTemplate, container->GetGameObject());
    CustomizeButton* button = instance ? instance->GetComponent<CustomizeButton>() : nullptr;
    if (!button) {
        engine::Log::Error("[Customize] the skin button template has no CustomizeButton on its root");
        // The instance is already in the container, so a useless one has to be removed again.
        if (instance) engine::Object::Destroy(instance);
    }
    return button;
}

// Must run before any other use of the button lists. The order inside matters: buttons first, then
// the default selection, then the saved states on top.
void CustomizeMenu::Init() {
    // A second run would add every button to the containers again.
    if (!_colorButtons.empty() || !_specialButtons.empty() || !_pointerButtons.empty()) {
        engine::Log::Warning("[Customize] the skins panel is already built");
        return;
    }
    // The state of an entry that has no saved value yet.
    const auto initial = [](bool free) { return free ? ButtonState::Unlocked : ButtonState::Locked; };
    for (const ColorSkinInfo& skin : _colorSkinList) {
        CustomizeButton* button = MakeButton(_colorButtonTemplate, _colorButtonContainer.Get());
        if (!button) continue;
        // The button is tinted with the colour of the material it stands for, or white when the
        // entry has none.
        button->SetButton(skin.Material ? skin.Material->color : engine::Color::White, skin.Material);
        button->OnClicked.Subscribe(this, &CustomizeMenu::OnSkinChange);
        button->SetState(initial(skin.IsFree));
        _colorButtons.emplace_back(button);
    }
    for (const SpecialSkinInfo& skin : _specialSkinList) {
        CustomizeButton* button = MakeButton(_skinButtonTemplate, _skinButtonContainer.Get());
        if (!button) continue;
        button->SetButton(skin.Icone, skin.Material);
        button->OnClicked.Subscribe(this, &CustomizeMenu::OnSkinChange);
        button->SetState(initial(skin.IsFree));
        _specialButtons.emplace_back(button);
    }
    for (const PointerSkinInfo& skin : _pointerSkinList) {
        CustomizeButton* button = MakeButton(_pointerButtonTemplate, _pointerButtonContainer.Get());
        if (!button) continue;
        button->SetButton(skin.Icone, skin.PointerTemplate);
        button->OnClicked.Subscribe(this, &CustomizeMenu::OnPointerChange);
        button->SetState(initial(skin.IsFree));
        _pointerButtons.emplace_back(button);
    }
    // Without stored special skins the first colour is selected in advance. This comes before
    // SetButtons, so that if no colours are stored either, the list it saves already holds a
    // selection.
    if (!ADataManager::HasKey(DataManager::SPECIAL_SKINS_STATE) && !_colorButtons.empty()) {
        _colorButtons.front()->SetState(ButtonState::Selected);
        _selectedSkinButton = _colorButtons.front();
    }
    // The same default for pointers, but SetButtons does not save it just because the key is
    // missing.
    if (!ADataManager::HasKey(DataManager::POINTER_SKINS_STATE) && !_pointerButtons.empty()) {
        _pointerButtons.front()->SetState(ButtonState::Selected);
        _selectedPointerButton = _pointerButtons.front();
    }
    SetButtons();
}

// Lays the saved states over the built buttons and makes sure each group ends with one selection.
// The two flags note where the stored lists differ from the panel, and only those groups are
// written back at the end.
void CustomizeMenu::SetButtons() {
    DataManager* data = dataManager();
    if (!data) {
        engine::Log::Error("[Customize] no DataManager: the saved skins are not restored");
        return;
    }
    std::vector<int> colors = data->GetColorSkinState();
    std::vector<int> specials = data->GetSpecialSkinState();
    const std::vector<int> pointers = data->GetPointerSkinsState();
    bool skinRepaired = false;
    bool pointerRepaired = false;

    // One saved state onto one button; a value that is no state keeps the button's own.
    const auto restore = [](CustomizeButton& button, int saved, bool& repaired) {
        // The result is true only when a valid saved value made the button Selected. A value such
        // as 7 leaves the button as Init set it, and the caller moves on to the next one.
        if (!IsState(saved)) {
            engine::Log::Warning("[Customize] saved skin state " + std::to_string(saved) +
                                 " is not a state; the button keeps its own");
            repaired = true;
            return false;
        }
        button.SetState(static_cast<ButtonState>(saved));
        return button.CurrentState() == ButtonState::Selected;
    };
    // A second selection in damaged data: the earlier one steps back.
    const auto select = [](engine::Ref<CustomizeButton>& selected, CustomizeButton* button, bool& repaired) {
        // The state is checked as well as the pointer, because the first colour may already have
        // been set back to Unlocked by the loops below. That is the normal handover from the
        // default and does not count as damage.
        if (selected && selected.Get() != button && selected->CurrentState() == ButtonState::Selected) {
            selected->SetState(ButtonState::Unlocked);
            repaired = true;
        }
        selected = button;
    };
    CustomizeButton* firstColor = _colorButtons.empty() ? nullptr : _colorButtons.front().Get();

    // An empty list means nothing was stored. The panel's present states are saved and then used,
    // so the loop below just applies them again.
    if (colors.empty()) colors = SaveColorSkins();
    // With 4 saved values and 6 buttons, the first four are restored, the last two keep their
    // state from Init, and six values are saved. Surplus saved values are ignored.
    if (colors.size() != _colorButtons.size()) skinRepaired = true;
    for (size_t i = 0; i < colors.size() && i < _colorButtons.size(); ++i) {
        CustomizeButton* button = _colorButtons[i].Get();
        if (!button || !restore(*button, colors[i], skinRepaired)) continue;
        // The first colour may be selected only by default, so it steps back when another colour
        // turns out to be the saved choice.
        if (i != 0 && firstColor) firstColor->SetState(ButtonState::Unlocked);
        select(_selectedSkinButton, button, skinRepaired);
    }

    // Handled after the colours, so a selected special skin wins over a selected colour.
    if (specials.empty()) specials = SaveSpecialSkins();
    if (specials.size() != _specialButtons.size()) skinRepaired = true;
    // Counts down without going below zero: a size of 3 visits 2, 1, 0, and a size of 0 visits
    // nothing. Since the last selection wins, going backwards keeps the lowest selected index.
    for (size_t i = std::min(specials.size(), _specialButtons.size()); i-- > 0;) {
        CustomizeButton* button = _specialButtons[i].Get();
        if (!button || !restore(*button, specials[i], skinRepaired)) continue;
        if (firstColor) firstColor->SetState(ButtonState::Unlocked);
        select(_selectedSkinButton, button, skinRepaired);
    }

    // With no key stored, a difference in size is just a first run and not a reason to save.
    const bool pointersStored = ADataManager::HasKey(DataManager::POINTER_SKINS_STATE);
    if (pointersStored && pointers.size() != _pointerButtons.size()) pointerRepaired = true;
    for (size_t i = 0; i < pointers.size() && i < _pointerButtons.size(); ++i) {
        CustomizeButton* button = _pointerButtons[i].Get();
        if (button && restore(*button, pointers[i], pointerRepaired))
            select(_selectedPointerButton, button, pointerRepaired);
    }

    // Every grid keeps one selection, whatever the store held.
    if (!_selectedSkinButton) {
        // The first colour is preferred; the first special skin serves only when there are no
        // colours.
        CustomizeButton* fallback =
            firstColor ? firstColor : (_specialButtons.empty() ? nullptr : _specialButtons[0].Get());
        if (fallback) {
            fallback->SetState(ButtonState::Selected);
            _selectedSkinButton = fallback;
            skinRepaired = true;
        }
    }
    // Needed when a stored pointer list holds no selection: the first pointer takes over and the
    // list is saved again.
    if (!_selectedPointerButton && !_pointerButtons.empty()) {
        _pointerButtons.front()->SetState(ButtonState::Selected);
        _selectedPointerButton = _pointerButtons.front();
        pointerRepaired = pointersStored;
    }
    // Both lists are written, because the shared selection may have moved from one to the other.
    if (skinRepaired) {
        engine::Log::Warning("[Customize] the saved skin states did not fit the panel; saved again");
        SaveColorSkins();
        SaveSpecialSkins();
    }
    if (pointerRepaired) {
        engine::Log::Warning("[Customize] the saved pointer states did not fit the panel; saved again");
        SavePointerSkins();
    }
}

// Returns the states even when there is no DataManager to store them, so SetButtons can go on with
// the result.
std::vector<int> CustomizeMenu::SaveColorSkins() {
    std::vector<int> states = States(_colorButtons);
    if (DataManager* data = dataManager()) data->SetColorSkinsState(states);
    return states;
}

std::vector<int> CustomizeMenu::SaveSpecialSkins() {
    std::vector<int> states = States(_specialButtons);
    if (DataManager* data = dataManager()) data->SetSpecialSkinsState(states);
    return states;
}

std::vector<int> CustomizeMenu::SavePointerSkins() {
    std::vector<int> states = States(_pointerButtons);
    if (DataManager* data = dataManager()) data->SetPointerSkinsState(states);
    return states;
}

// Colour and special buttons share this handler, since they compete for the same selection.
void CustomizeMenu::OnSkinChange(CustomizeButton* button) { Unlock(button, &CustomizeMenu::SetSkin); }

void CustomizeMenu::OnPointerChange(CustomizeButton* button) { Unlock(button, &CustomizeMenu::SetPointer); }

// Applies the given selector at once for a button that is not locked. A locked one is offered for
// a rewarded video first, and the selector runs only if the video was watched to the reward.
// Passing the selector as a member pointer lets skins and pointers share this path.
void CustomizeMenu::Unlock(CustomizeButton* button, void (CustomizeMenu::*select)(CustomizeButton*)) {
    if (!button) return;
    if (button->CurrentState() != ButtonState::Locked) {
        (this->*select)(button);
        return;
    }
    Zelmark::HVManager* kit = hvManager();
    Zelmark::AdsManager* ads = kit ? kit->adsManager() : nullptr;
    // Without advertising there is no way to earn the skin here, so the tap changes nothing.
    if (!ads) {
        engine::Log::Warning("[Customize] no advertising manager: the skin stays locked");
        return;
    }
    // The panel or the button may be gone by the time the video closes.
    ads->ShowRewarded([menu = engine::Ref<CustomizeMenu>(this), target = engine::Ref<CustomizeButton>(button),
                       select](bool watched) {
        // The selector turns the locked button into the selected one directly, and that is what
        // unlocks it.
        if (watched && menu && target) (menu.Get()->*select)(target.Get());
    });
}

// Moves the shared skin selection to the given button, which must not be null, and saves it. The
// character is not changed here.
void CustomizeMenu::SetSkin(CustomizeButton* button) {
    // The old selection steps back before the new one is set. Tapping the selected button again
    // therefore ends with it Selected; the other order would leave it Unlocked.
    if (_selectedSkinButton) _selectedSkinButton->SetState(ButtonState::Unlocked);
    button->SetState(ButtonState::Selected);
    _selectedSkinButton = button;
    // The old and the new selection may be in different lists, so both are stored.
    SaveColorSkins();
    SaveSpecialSkins();
}

// The pointer counterpart of SetSkin, with the same order of steps but only one list to save.
void CustomizeMenu::SetPointer(CustomizeButton* button) {
    if (_selectedPointerButton) _selectedPointerButton->SetState(ButtonState::Unlocked);
    button->SetState(ButtonState::Selected);
    _selectedPointerButton = button;
    SavePointerSkins();
}

// Does nothing without a player, a character, a button or a material, so Close can pass an empty
// selection.
void CustomizeMenu::WearSkin(CustomizeButton* button) {
    Player* p = player();
    Character* controller = p ? p->character.Get() : nullptr;
    if (controller && button && button->SkinMat()) controller->SetControllerSkin(button->SkinMat());
}

void CustomizeMenu::WearPointer(CustomizeButton* button) {
    Player* p = player();
    Character* controller = p ? p->character.Get() : nullptr;
    if (controller && button && button->LinkedObject()) controller->SetPointerSkin(button->LinkedObject());
}

// Puts the current choices on the character, so tapping through several skins changes the
// character only once.
void CustomizeMenu::Close() {
    WearSkin(_selectedSkinButton.Get());
    WearPointer(_selectedPointerButton.Get());
    GetGameObject()->SetActive(false);
}

// Grants a random locked special skin, selects it and puts it on the character. If no candidate is
// left, the first special skin is selected instead.
void CustomizeMenu::GetRandomSkin() {
    if (_specialButtons.empty()) {
        engine::Log::Warning("[Customize] no special skin to grant");
        return;
    }
    // The choice is based on the stored states, not on the buttons. Without a DataManager the list
    // is empty, which leads to the fallback below.
    const std::vector<int> saved = dataManager() ? dataManager()->GetSpecialSkinState() : std::vector<int>{};
    std::vector<size_t> candidates;
    // For saved states 1, 1, 0, 0, 1, 0 the candidates are indexes 3 and 5; index 2 is locked too
    // but lies before the first one that may be granted.
    for (size_t i = FIRST_GRANTED_SPECIAL; i < saved.size() && i < _specialButtons.size(); ++i)
        if (saved[i] == static_cast<int>(ButtonState::Locked)) candidates.push_back(i);
    // The random number picks a place in the candidate list, and the value found there is the
    // button index. In the example above, place 1 gives button 5.
    const size_t chosen =
        candidates.empty() ? 0 : candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
    CustomizeButton* button = _specialButtons[chosen].Get();
    if (!button) return;
    // Set back first, because the fallback may choose the very button that is already selected.
    if (_selectedSkinButton) _selectedSkinButton->SetState(ButtonState::Unlocked);
    button->SetState(ButtonState::Unlocked);
    button->SetState(ButtonState::Selected);
    _selectedSkinButton = button;
    SaveColorSkins();
    SaveSpecialSkins();
    // Worn at once, because this path does not wait for Close.
    WearSkin(button);
}

} // namespace Holvane
