/*
 * Assembles the popup's object tree and fills the private fields that HVRatePopup otherwise gets
 * through reflection. The root stays inactive throughout, and the caller opens the result with
 * Show. The order of _bStars is the order of the ratings, since the popup uses a star's position
 * as its index.
 */
#include "Zelmark/Packages/RatePopup/HVRatePopupFactory.h"

#include "Zelmark/Packages/RatePopup/HVRatePopup.h"

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprites.h"

#include <string>

namespace Holvane::Zelmark {

namespace {

using engine::Ref;
using engine::UiFactory;

const engine::Color PANEL{0.12f, 0.13f, 0.17f, 0.96f};

} // namespace

HVRatePopup* HVRatePopupFactory::Create(engine::GameObject* parent, int starCount) {
    engine::GameObject* root =
        UiFactory::CreatePanel(parent, "HVRatePopup", engine::Color{0, 0, 0, 0.6f})->GetGameObject();
    // Switched off before the component is added: the popup's Awake wires the buttons, and must
    // not do so before the fields below are set.
    root->SetActive(false);
    auto* popup = root->AddComponent<HVRatePopup>();
    popup->_iStar = engine::UiSprites::Circle();
    popup->_iEmptyStar = engine::UiSprites::RoundedRect();

    engine::GameObject* stars = UiFactory::CreatePanel(root, "StarsWindow", PANEL)->GetGameObject();
    popup->_starsWindow = Ref<engine::GameObject>(stars);
    popup->_bStarClose = Ref<engine::Button>(UiFactory::CreateButton(stars, "Close", "X"));
    engine::GameObject* row = engine::GameObject::Create("Stars", stars);
    row->AddComponent<engine::RectTransform>()->SetSizeDelta({1000.0f, 200.0f});
    row->AddComponent<engine::HorizontalLayoutGroup>();
    // The count should reach the popup's redirect threshold: with three stars the highest index is
    // 2, which a threshold of 4 sends to the improvement panel.
    for (int i = 0; i < starCount; ++i) {
        engine::Button* button = UiFactory::CreateButton(row, "Star" + std::to_string(i), "");
        // Reuses the image on the button's object when there is one, so selecting a star repaints
        // the button itself; otherwise a child image is added.
        engine::UiImage* image = button->GetGameObject()->GetComponent<engine::UiImage>();
        if (!image) image = UiFactory::CreateImage(button->GetGameObject(), "Image", nullptr, {160, 160});
        popup->_bStars.push_back({Ref<engine::UiImage>(image), Ref<engine::Button>(button)});
    }

    engine::GameObject* improvement =
        UiFactory::CreatePanel(root, "ImprovementWindow", PANEL)->GetGameObject();
    popup->_improvementWindow = Ref<engine::GameObject>(improvement);
    UiFactory::CreateText(improvement, "Message", "How could we make the game better?");
    popup->_bImprovementSubmit =
        Ref<engine::Button>(UiFactory::CreateButton(improvement, "Submit", "Submit"));
    return popup;
}

} // namespace Holvane::Zelmark
