/*
 * Drives the rating popup the way a player does, by pressing buttons found by their path, and
 * checks windows, callbacks, stored flags and opened links. Show opens the stars window. A rating
 * below minValueForRedirect leads to the improvement panel, whose Submit completes; any other
 * rating completes at once and opens the store page. Closing reports false and leaves the popup
 * not done, whereas done blocks later calls of Show. The last two tests cover a toggle that hides
 * its graphic while on, and a popup built from template data.
 */
#include "Zelmark/Packages/RatePopup/HVRatePopup.h"
#include "Zelmark/Packages/RatePopup/HVRatePopupFactory.h"
#include "Zelmark/Scripts/Abstracts/ADataManager.h"
#include "Zelmark/Scripts/Settings/HVInvertedToggle.h"

#include "engine/core/GameObject.h"
#include "engine/core/TemplateParser.h"
#include "engine/platform/Preferences.h"
#include "engine/services/links/RecordingLinkService.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprite.h"
#include "engine/ui/UiSprites.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Holvane::Zelmark;

namespace {

// Sets up five stars with a threshold of 4. Star indexes start at 0 but ratings at 1, so Star(2)
// rates 3 and stays below the threshold, while Star(3) rates 4 and reaches it.
class RatePopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        popup = HVRatePopupFactory::Create(nullptr, 5);
        popup->minValueForRedirect = 4;
        popup->initialValue = 1;
        // Results add up over a test, so each expectation lists all completions so far and not
        // just the latest.
        popup->onComplete.Subscribe([this](bool done) { completions.push_back(done); });
    }
    engine::GameObject* Part(const std::string& path) const {
        return popup->GetGameObject()->FindChild(path);
    }
    bool Open() const { return popup->GetGameObject()->ActiveSelf(); }
    bool Shown(const std::string& path) const { return Part(path)->ActiveSelf(); }
    engine::Button* Star(int i) const {
        return Part("StarsWindow/Stars/Star" + std::to_string(i))->GetComponent<engine::Button>();
    }
    // How many stars show the selected picture; they must be the leftmost ones.
    int Filled() const {
        // n counts the filled stars so far and equals i as long as there is no gap. With filled,
        // empty, filled, the third star has i = 2 but n = 1, and the check fails.
        int n = 0;
        for (int i = 0; i < 5; ++i) {
            const bool on =
                Star(i)->GetGameObject()->GetComponentInChildren<engine::UiImage>(true)->GetSprite() ==
                engine::UiSprites::Circle();
            EXPECT_TRUE(!on || n == i) << "star " << i << " filled after an empty one";
            n += on;
        }
        return n;
    }

    // Members are destroyed in reverse order, so the harness, declared first, outlives the link
    // service and the results.
    engine::test::Harness h;
    engine::RecordingLinkService links;
    HVRatePopup* popup = nullptr;
    std::vector<bool> completions;
};

} // namespace

TEST_F(RatePopupTest, ALowRatingOpensTheImprovementPanelWhoseSubmitCompletes) {
    popup->Show();
    EXPECT_TRUE(Open());
    EXPECT_TRUE(HVRatePopup::GetRatePopupShown());
    // Index 2 is a rating of 3, below 4, so the popup asks for improvements and is not complete
    // yet.
    Star(2)->Press();
    EXPECT_EQ(Filled(), 3);
    EXPECT_TRUE(Shown("ImprovementWindow"));
    EXPECT_FALSE(Shown("StarsWindow"));
    EXPECT_TRUE(completions.empty());
    EXPECT_FALSE(HVRatePopup::GetRatePopupDone());

    Part("ImprovementWindow/Submit")->GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(Open());
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_TRUE(HVRatePopup::GetRatePopupDone());
    // The improvement path ends without a visit to the store.
    EXPECT_TRUE(links.Opened().empty());
}

TEST_F(RatePopupTest, AHighRatingCompletesClosesAndOpensTheStorePageOnce) {
    popup->Show();
    // Index 3 is a rating of 4, equal to the threshold, which already counts as high.
    Star(3)->Press();
    EXPECT_EQ(Filled(), 4);
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_FALSE(Open());
    // Stored under the store's versioned key.
    EXPECT_EQ(engine::Preferences::Current().GetInt("RATE_POPUP_DONE1"), 1);
    ASSERT_EQ(links.Opened().size(), 1u);
    EXPECT_EQ(links.Opened()[0], "https://play.google.com/store/apps/details?id=com.holvane.game");

    // Done blocks every later Show.
    popup->showOnce = false;
    popup->Show();
    EXPECT_FALSE(Open());
}

TEST_F(RatePopupTest, ClosingIsNotDoneAndOnlyShowOnceKeepsItAway) {
    popup->Show();
    Part("StarsWindow/Close")->GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(Open());
    EXPECT_EQ(completions, std::vector<bool>{false});
    // Checks for the key and not its value: closing must not write the flag at all, not even as
    // false.
    EXPECT_FALSE(engine::Preferences::Current().HasKey("RATE_POPUP_DONE1"));
    EXPECT_TRUE(HVRatePopup::GetRatePopupShown());

    // Having been shown before does not block this call, because showOnce is not set yet. Once it
    // is set below, the same stored state keeps the popup shut.
    popup->Show();
    EXPECT_TRUE(Open());
    EXPECT_TRUE(Shown("StarsWindow"));
    Part("StarsWindow/Close")->GetComponent<engine::Button>()->Press();
    popup->showOnce = true;
    popup->Show();
    EXPECT_FALSE(Open());
    EXPECT_TRUE(links.Opened().empty());
}

TEST_F(RatePopupTest, ShowPreselectsWithoutSubmitting) {
    // A negative index falls back to initialValue, here 1, which fills two stars. The explicit 2
    // further down fills three.
    popup->Show(-1);
    EXPECT_EQ(Filled(), 2); // the configured index 1
    Part("StarsWindow/Close")->GetComponent<engine::Button>()->Press();
    popup->Show(2);
    EXPECT_EQ(Filled(), 3);
    EXPECT_TRUE(Shown("StarsWindow"));
    EXPECT_FALSE(Shown("ImprovementWindow"));
    // The single false comes from the close between the two calls. Preselecting a star completes
    // nothing.
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_FALSE(HVRatePopup::GetRatePopupDone());
}

TEST_F(RatePopupTest, WithAThresholdOf0Or1EveryStarGoesToTheStore) {
    // The lowest rating is 1, which is not below either threshold, so the improvement panel cannot
    // be reached.
    for (int threshold : {0, 1}) {
        for (int star = 0; star < 5; ++star) {
            SCOPED_TRACE(testing::Message() << "threshold " << threshold << ", star " << star);
            // The round before left the popup done, and without this reset Show would not open it.
            HVRatePopup::SetRatePopupDone(false);
            popup->minValueForRedirect = threshold;
            popup->Show();
            Star(star)->Press();
            EXPECT_FALSE(Open());
            EXPECT_TRUE(HVRatePopup::GetRatePopupDone());
        }
    }
    // Two thresholds times five stars, one link each.
    EXPECT_EQ(links.Opened().size(), 10u);
}

TEST_F(RatePopupTest, TheStorePageOpensOnlyFromThePlayersTap) {
    popup->Show();
    // A rating submitted by code completes like a pressed star, but no tap is in progress, so the
    // link is held back.
    popup->SelectStar(4, true);
    EXPECT_TRUE(HVRatePopup::GetRatePopupDone());
    EXPECT_TRUE(links.Opened().empty());
    // Calling it directly is refused too, and the refusal is logged.
    popup->OpenStorePage();
    EXPECT_TRUE(links.Opened().empty());
    EXPECT_TRUE(h.Log().Contains("[RatePopup] the store page opens only from the player's tap"));
}

TEST(InvertedToggleTest, GraphicIsHiddenWhileOnHoweverTheValueIsSet) {
    engine::test::Harness h;
    engine::GameObject* o = engine::GameObject::Create("Inverted");
    engine::Graphic* mark = engine::UiFactory::CreateImage(o, "Mark", nullptr, {10, 10});
    auto* toggle = o->AddComponent<HVInvertedToggle>();
    toggle->SetGraphic(mark);
    // One frame before the first check, so that the toggle has started and applied its state to
    // the graphic.
    h.Step();
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_FLOAT_EQ(mark->Opacity(), 0.0f);
    toggle->SetIsOn(false);
    EXPECT_FLOAT_EQ(mark->Opacity(), 1.0f);
    toggle->SetIsOn(true);
    EXPECT_FLOAT_EQ(mark->Opacity(), 0.0f);
    // Set without notification, as a window does with a saved value, or given a new graphic:
    // the inverted rule still decides.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FLOAT_EQ(mark->Opacity(), 1.0f);
    engine::Graphic* other = engine::UiFactory::CreateImage(o, "Other", nullptr, {10, 10});
    toggle->SetGraphic(other);
    // The toggle is off at this point, so the new graphic must be visible as soon as it is
    // assigned, without a change of value.
    EXPECT_FLOAT_EQ(other->Opacity(), 1.0f);
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_FLOAT_EQ(other->Opacity(), 0.0f);
}

TEST(RatePopupTemplateTest, APopupFromTemplateDataRatesAndRedirects) {
    engine::test::Harness h;
    engine::RecordingLinkService links;
    // A reference such as "#Stars/S0:Button" names a child by path and then the component on it.
    // There are two stars and a threshold of 2, so S0 rates 1 and leads to the improvement panel,
    // while S1 rates 2 and goes to the store.
    auto popupTemplate = engine::TemplateParser::ParseText(R"({
      "name": "RatePopup",
      "components": [{"type": "HVRatePopup", "fields": {
        "_starsWindow": "#Stars", "_improvementWindow": "#Improve",
        "_bStarClose": "#Stars/Close:Button", "_bImprovementSubmit": "#Improve/Submit:Button",
        "_bStars": [{"image": "#Stars/S0:UiImage", "button": "#Stars/S0:Button"},
                    {"image": "#Stars/S1:UiImage", "button": "#Stars/S1:Button"}],
        "initialValue": 0, "minValueForRedirect": 2}}],
      "children": [
        {"name": "Stars", "children": [
          {"name": "Close", "components": [{"type": "Button"}]},
          {"name": "S0", "components": [{"type": "UiImage"}, {"type": "Button"}]},
          {"name": "S1", "components": [{"type": "UiImage"}, {"type": "Button"}]}]},
        {"name": "Improve", "children": [{"name": "Submit", "components": [{"type": "Button"}]}]}]
    })",
                                                           "RatePopup", "RatePopup.json");
    ASSERT_NE(popupTemplate, nullptr);
    engine::GameObject* object = engine::Object::Instantiate(popupTemplate);
    auto* popup = object->GetComponent<HVRatePopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->minValueForRedirect, 2);
    popup->Show();
    object->FindChild("Stars/S0")->GetComponent<engine::Button>()->Press();
    EXPECT_TRUE(object->FindChild("Improve")->ActiveSelf());
    object->FindChild("Improve/Submit")->GetComponent<engine::Button>()->Press();
    EXPECT_TRUE(HVRatePopup::GetRatePopupDone());
    EXPECT_TRUE(links.Opened().empty());

    // The first rating left the popup done; clearing the flag lets the same object be shown and
    // rated again.
    HVRatePopup::SetRatePopupDone(false);
    popup->Show();
    object->FindChild("Stars/S1")->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(links.Opened().size(), 1u);
}
