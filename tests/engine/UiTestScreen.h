#pragma once
// One of each widget on a panel, laid out for the reference resolution: the screen that
// the UI's screenshot tests draw and drive.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprite.h"
#include "engine/ui/UiSprites.h"

#include <string>

struct UiTestScreen {
    engine::UiImage* panel = nullptr;
    engine::Text* title = nullptr;
    engine::Button* button = nullptr;
    engine::Toggle* toggle = nullptr;
    engine::Slider* slider = nullptr;
    engine::Dropdown* dropdown = nullptr;
    engine::InputField* input = nullptr;
    engine::UiImage* progress = nullptr;
    engine::GridLayoutGroup* grid = nullptr;
    engine::ScrollRect* list = nullptr;
    int clicks = 0;

    // Places a widget's rectangle by its lower-left corner in canvas units.
    static void Place(engine::GameObject* o, glm::vec2 lowerLeft, glm::vec2 size) {
        engine::RectTransform::Of(o)->Set({0, 0}, {0, 0}, {0, 0}, lowerLeft, size);
    }

    void Build(engine::GameObject* root) {
        using namespace engine;
        panel = UiFactory::CreatePanel(root, "Panel", Color{0.10f, 0.11f, 0.15f, 1.0f});
        GameObject* p = panel->GetGameObject();

        title = UiFactory::CreateText(p, "Title", "Level <b>12</b> <color=#FFCC00>★</color>", 110.0f);
        title->SetAlignment(TextAnchor::MiddleCenter);
        Place(title->GetGameObject(), {74, 2440}, {1100, 180});

        button = UiFactory::CreateButton(p, "Play", "Play");
        Place(button->GetGameObject(), {384, 2200}, {480, 160});
        button->OnClick().AddListener([this] { ++clicks; });

        toggle = UiFactory::CreateToggle(p, "Vibration", "Vibration");
        Place(toggle->GetGameObject(), {150, 2000}, {600, 120});

        slider = UiFactory::CreateSlider(p, "Volume");
        Place(slider->GetGameObject(), {150, 1860}, {948, 80});
        slider->SetMaxValue(10.0f);
        slider->SetWholeNumbers(true);
        slider->SetValue(4.0f);

        dropdown = UiFactory::CreateDropdown(p, "Sample", {"control", "sample A", "sample B"});
        Place(dropdown->GetGameObject(), {150, 1660}, {948, 140});

        input = UiFactory::CreateInputField(p, "Code", "Enter the code");
        Place(input->GetGameObject(), {150, 1460}, {948, 140});

        progress = UiFactory::CreateImage(p, "Progress", UiSprites::Circle(), {200, 200});
        Place(progress->GetGameObject(), {150, 1180}, {200, 200});
        progress->SetType(UiImage::Type::Filled);
        progress->SetFillAmount(0.66f);
        progress->SetColor(Color{0.30f, 0.85f, 0.45f, 1.0f});

        UiImage* gridFrame = UiFactory::CreateImage(p, "Skins", nullptr, {700, 200});
        gridFrame->SetColor(Color{1, 1, 1, 0.06f});
        Place(gridFrame->GetGameObject(), {400, 1180}, {700, 200});
        grid = gridFrame->GetGameObject()->AddComponent<GridLayoutGroup>();
        grid->SetConstraint(GridLayoutGroup::Constraint::FixedRowCount);
        grid->SetConstraintCount(2);
        grid->SetCellSize({80, 80});
        grid->SetSpacing({16, 16});
        grid->SetPadding({12, 12, 12, 12});
        const Color skins[] = {Color::Red,   Color::Yellow,        Color::Green,
                               Color::Blue,  Color{1, 0.5f, 0, 1}, Color{0.6f, 0.2f, 0.9f, 1},
                               Color::White, Color::Gray};
        for (int i = 0; i < 8; ++i) {
            UiImage* skin = UiFactory::CreateImage(gridFrame->GetGameObject(), "Skin " + std::to_string(i),
                                                   UiSprites::RoundedRect(), {80, 80});
            skin->SetType(UiImage::Type::Sliced);
            skin->SetColor(skins[i]);
        }

        list = UiFactory::CreateScrollView(p, "List");
        Place(list->GetGameObject(), {150, 160}, {948, 960});
        for (int i = 0; i < 12; ++i) {
            Button* row = UiFactory::CreateButton(list->Content()->GetGameObject(),
                                                  "Row " + std::to_string(i), "Row " + std::to_string(i));
            row->GetGameObject()->AddComponent<LayoutElement>()->SetPreferredSize(-1, 160);
        }
    }
};
