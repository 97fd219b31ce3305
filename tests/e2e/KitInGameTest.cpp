// The kit's windows as a player meets them in the real game scene, through real taps: the
// settings window over the screens, and the rating offer from level 5 on.
#include "game/Links.h"

#include "Src/Packages/Scripts/Bonus.h"
#include "Src/Packages/Scripts/BonusModule.h"
#include "Src/Packages/UIBonus/BonusButton.h"
#include "Src/Packages/UIBonus/BonusMenu.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Map/Step.h"
#include "Src/Scripts/Menus/BActions/KeyChip.h"
#include "Src/Scripts/Menus/MenuGame.h"
#include "Src/Scripts/Menus/MenuGamepad.h"
#include "Src/Scripts/Menus/MenuHome.h"
#include "Src/Scripts/Menus/MenuLose.h"
#include "Src/Scripts/Menus/MenuUnlock.h"
#include "Src/Scripts/Menus/MenuWin.h"
#include "Src/Scripts/UI/Customization/CustomizeMenu.h"
#include "Src/Scripts/Utils/DataManager.h"

#include "Zelmark/Packages/RatePopup/HVRatePopup.h"
#include "Zelmark/Scripts/Abstracts/ADataManager.h"
#include "Zelmark/Scripts/AdsManager.h"
#include "Zelmark/Scripts/HVDataManager.h"
#include "Zelmark/Scripts/HVManager.h"
#include "Zelmark/Scripts/I18n/I18nElement.h"
#include "Zelmark/Scripts/I18n/I18nManager.h"
#include "Zelmark/Scripts/I18n/I18nResourcesManager.h"
#include "Zelmark/Scripts/Settings/SettingManager.h"
#include "Zelmark/Scripts/Settings/SettingsDebugWindow.h"
#include "Zelmark/Scripts/Settings/SettingsWindow.h"
#include "Zelmark/Scripts/Sound/SoundManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/services/ads/RecordingAdMediationService.h"
#include "engine/services/links/RecordingLinkService.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchArea.h"
#include "engine/ui/UiImage.h"
#include "support/UiPixelBounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Holvane;
using States = Game::States;
using Format = engine::IAdMediationService::Format;

namespace {

struct KitSession {
    engine::test::Harness h;
    engine::RecordingAdMediationService mediation;
    engine::RecordingLinkService links;
    Game* game = nullptr;

    void Start(int level) {
        game = game_test::StartGameScene(h, {.level = level});
        ASSERT_NE(game, nullptr);
    }
    Zelmark::HVManager& Kit() { return *Zelmark::HVManager::instance(); }
    Zelmark::SettingsWindow& Settings() { return *Kit().settingManager()->settingsWindow; }
    bool SettingsOpen() { return Settings().GetGameObject()->ActiveInHierarchy(); }
    engine::GameObject* Popup() { return h.Find("RatePopup"); }
    bool PopupOpen() { return Popup() && Popup()->ActiveSelf(); }

    // A finger down and up at a screen point, a frame apart.
    void Tap(glm::vec2 point) {
        engine::Input::PointerDown(0, point);
        h.Step();
        engine::Input::PointerUp(0, point);
        h.Step();
    }
    // In the middle of what the player sees of a control.
    void Tap(engine::Component* control) {
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(control->GetGameObject()->ActiveInHierarchy()) << control->GetGameObject()->Name();
        auto* graphic = control->GetGameObject()->GetComponent<engine::Graphic>();
        if (!graphic) graphic = control->GetGameObject()->GetComponentInChildren<engine::Graphic>();
        ASSERT_NE(graphic, nullptr);
        Tap(test_support::PixelBounds(graphic).Center());
    }
    template <class T> void Tap(const engine::Ref<T>& control) {
        Tap(static_cast<engine::Component*>(control.Get()));
    }
    engine::Button* Find(const std::string& path) {
        engine::GameObject* o = h.Find(path);
        return o ? o->GetComponent<engine::Button>() : nullptr;
    }
    // From Home into the level: No thanks while the bonus offer stands in for Play.
    void Play() {
        auto* offer = dynamic_cast<BonusMenu*>(game->menuHome->bonusMenu.Get());
        engine::Button* noThanks = offer ? offer->bNoThanks.Get() : nullptr;
        if (noThanks && noThanks->GetGameObject()->ActiveInHierarchy())
            Tap(noThanks);
        else
            Tap(game->menuHome->bPlay);
        ASSERT_EQ(game->state(), States::Playing);
        // The controller stays in the air, so no enemy wakes and attacks.
        for (auto& step : game->map()->steps)
            step->jumpDuration = 600.0f;
    }
    // Each screen shown once, and the kit's windows with every panel of theirs.
    void ShowEveryScreen() {
        for (AMenu* menu :
             std::vector<AMenu*>{game->menuGamepad.Get(), game->menuUnlock.Get(), game->menuWin.Get(),
                                 game->menuLose.Get(), game->menuGame.Get(), game->menuHome.Get()}) {
            menu->Display();
            h.Step();
        }
        game->menuHome->customizeMenu->GetGameObject()->SetActive(true);
        Kit().settingManager()->Show();
        Zelmark::SettingsDebugWindow& debug = *Settings().debugWindow;
        debug.GetGameObject()->SetActive(true);
        for (auto* panel :
             {debug.cheatsWindow.Get(), debug.abInputWindow.Get(), debug.customInputWindow.Get()})
            panel->SetActive(true);
        Settings().langsContent->GetGameObject()->SetActive(true);
        h.Step(2);
    }
    std::vector<engine::GameObject*> ScreenRoots() {
        return {h.Find("Canvas"), h.Find("RatePopup"), Settings().GetGameObject()};
    }
    int SpecialSkinsOwned() {
        const std::vector<int> states =
            h.Find("DataManager")->GetComponent<DataManager>()->GetSpecialSkinState();
        return static_cast<int>(std::count_if(states.begin(), states.end(), [](int s) { return s != 0; }));
    }
};

struct KitInGame : ::testing::Test, KitSession {};

} // namespace

TEST_F(KitInGame, TheSettingsWindowOpensOverTheGameAndEveryVisibleControlAnswersATap) {
    Start(1);
    Tap(game->menuHome->bSetting);
    ASSERT_TRUE(SettingsOpen());
    Zelmark::SettingsWindow& w = Settings();

    // The effects switch: the strike-through shows exactly while it is off, the slider follows.
    engine::Graphic* strike = w.bSoundEffect->GetGraphic();
    EXPECT_FLOAT_EQ(strike->Opacity(), 0.0f);
    Tap(w.bSoundEffect);
    EXPECT_FALSE(Kit().soundManager()->AreEffectsEnabled());
    EXPECT_FLOAT_EQ(strike->Opacity(), 1.0f);
    EXPECT_FLOAT_EQ(w.sSoundEffect->Value(), 0.0f);
    Tap(w.bSoundEffect);
    EXPECT_TRUE(Kit().soundManager()->AreEffectsEnabled());
    EXPECT_FLOAT_EQ(strike->Opacity(), 0.0f);
    EXPECT_FLOAT_EQ(w.sSoundEffect->Value(), 10.0f);
    // A tap on the slider's left part lowers the stored volume.
    const engine::Rect slider =
        test_support::PixelBounds(w.sSoundEffect->GetGameObject()->GetComponentInChildren<engine::UiImage>());
    Tap(glm::vec2{slider.x + slider.width * 0.3f, slider.y + slider.height * 0.5f});
    EXPECT_LT(Kit().soundManager()->GetEffectsVolume(), 0.6f);
    EXPECT_GT(Kit().soundManager()->GetEffectsVolume(), 0.0f);

    const bool vibration = Kit().dataManager()->GetVibration();
    Tap(w.bVibration);
    EXPECT_EQ(Kit().dataManager()->GetVibration(), !vibration);
    EXPECT_FLOAT_EQ(w.bVibration->GetGraphic()->Opacity(), vibration ? 1.0f : 0.0f);

    // The language list opens over the panel; French turns the screens French.
    Tap(w.bLang);
    ASSERT_TRUE(w.langsContent->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(w.buttonsParent->ActiveSelf());
    Tap(Find("HVManager/SettingsWindow/LangsContent/LangFR"));
    EXPECT_EQ(Kit().dataManager()->GetLanguage(), "FR");
    EXPECT_TRUE(w.buttonsParent->ActiveSelf());
    EXPECT_EQ(game->menuHome->bPlay->GetGameObject()->GetComponentInChildren<engine::Text>()->GetText(),
              "JOUER");

    // Data privacy opens the studio's page, from the player's tap.
    Tap(w.bDataPrivacy);
    EXPECT_EQ(links.Opened(), std::vector<std::string>{Zelmark::AdsManager::DATA_PRIVACY_URL});
    EXPECT_EQ(links.FromTap(), std::vector<bool>{true});

    // A double tap on the version opens the debug window on its code popup; Cancel closes it.
    Tap(w.bVersion);
    Tap(w.bVersion);
    ASSERT_TRUE(w.debugWindow->GetGameObject()->ActiveSelf());
    ASSERT_TRUE(w.debugWindow->pwdPopup->ActiveSelf());
    Tap(w.debugWindow->bPwdCancel);
    EXPECT_FALSE(w.debugWindow->GetGameObject()->ActiveSelf());

    Tap(w.bClose);
    EXPECT_FALSE(SettingsOpen());
    EXPECT_EQ(game->state(), States::Home);
}

TEST_F(KitInGame, NothingUnderTheSettingsWindowCanBePressedAndATapOutsideItsPanelClosesIt) {
    Start(1);
    Tap(game->menuHome->bSetting);
    ASSERT_TRUE(SettingsOpen());
    // Play lies under the panel: the tap meets the panel.
    Tap(game->menuHome->bPlay);
    EXPECT_EQ(game->state(), States::Home);
    EXPECT_TRUE(SettingsOpen());
    // The skins button lies outside it: the tap meets the shade, which closes the window only.
    Tap(game->menuHome->customizeMenuButton);
    EXPECT_FALSE(SettingsOpen());
    EXPECT_FALSE(game->menuHome->customizeMenu->GetGameObject()->ActiveInHierarchy());
    Tap(game->menuHome->bPlay);
    EXPECT_EQ(game->state(), States::Playing) << "with the window closed, Play plays";
}

TEST_F(KitInGame, FromLevelFiveHomeOffersTheRatingAndFourStarsOpenTheStoreAndGrantASkin) {
    Start(4);
    EXPECT_FALSE(PopupOpen()) << "no rating offer before level 5";
    mediation.FinishInitialization();
    h.Step();
    Play();
    // Skip wins the level once the video is watched to the end.
    Tap(game->menuGame->bSkip);
    mediation.Display(Format::Rewarded, "desktop-rewarded");
    mediation.Reward("desktop-rewarded");
    mediation.Hide(Format::Rewarded, "desktop-rewarded");
    h.StepSeconds(4.0);
    ASSERT_EQ(game->state(), States::Win);
    engine::Button* next = game->menuUnlock->GetGameObject()->ActiveInHierarchy()
                               ? game->menuUnlock->bNext.Get()
                               : game->menuWin->bNext.Get();
    Tap(next);
    ASSERT_EQ(game->state(), States::Home);
    ASSERT_EQ(h.Find("DataManager")->GetComponent<DataManager>()->GetLevel(), 5);
    ASSERT_TRUE(PopupOpen()) << "level 5's Home offers the rating";

    const int skins = SpecialSkinsOwned();
    Tap(Find("RatePopup/StarsWindow/Star3"));
    EXPECT_FALSE(PopupOpen());
    EXPECT_EQ(links.Opened(), std::vector<std::string>{Zelmark::HVRatePopup::StorePageUrl()});
    EXPECT_EQ(links.FromTap(), std::vector<bool>{true});
    EXPECT_EQ(SpecialSkinsOwned(), skins + 1) << "a completed rating grants a special skin";
    EXPECT_TRUE(Zelmark::HVRatePopup::GetRatePopupDone());

    // Done for good: later Homes offer nothing.
    Play();
    Tap(game->menuGame->bBack);
    ASSERT_EQ(game->state(), States::Home);
    EXPECT_FALSE(PopupOpen());
}

// A player who closes the rating offer is not asked again at every level after.
TEST_F(KitInGame, ClosedOnceTheRatingOfferStaysAwayOnLaterHomes) {
    Start(5);
    ASSERT_TRUE(PopupOpen());
    Tap(Find("RatePopup/StarsWindow/Close"));
    EXPECT_FALSE(PopupOpen());
    EXPECT_FALSE(Zelmark::HVRatePopup::GetRatePopupDone());
    for (int i = 0; i < 2; ++i) {
        Play();
        Tap(game->menuGame->bBack);
        ASSERT_EQ(game->state(), States::Home);
        EXPECT_FALSE(PopupOpen()) << "Home " << i + 2;
    }
}

// What a finger presses on the screens and the kit's windows is at least about 7 mm a side on
// the phone they are drawn for: the side TouchArea keeps the controller's buttons at.
TEST_F(KitInGame, EveryPressableControlOfEveryScreenTakesAThumb) {
    Start(5);
    ShowEveryScreen();
    const float thumb = engine::TouchArea::MinimumSide();
    std::string small;
    int checked = 0;
    for (engine::GameObject* root : ScreenRoots()) {
        ASSERT_NE(root, nullptr);
        std::vector<engine::GameObject*> pressed;
        for (auto* s : root->GetComponentsInChildren<engine::Selectable>(false))
            if (!dynamic_cast<engine::Slider*>(s)) pressed.push_back(s->GetGameObject());
        for (auto* chip : root->GetComponentsInChildren<KeyChip>(false))
            pressed.push_back(chip->GetGameObject());
        for (engine::GameObject* o : pressed) {
            auto* graphic = o->GetComponent<engine::Graphic>();
            if (!graphic || !o->ActiveInHierarchy()) continue;
            const engine::Rect r = test_support::PixelBounds(graphic);
            ++checked;
            if (std::min(r.width, r.height) < thumb - 0.5f)
                small += o->Name() + " " + std::to_string(int(r.width)) + "x" +
                         std::to_string(int(r.height)) + "\n";
        }
    }
    EXPECT_GT(checked, 40);
    EXPECT_EQ(small, "") << "controls under a thumb's size";
}

// Every screen in every shipped language: each translated text's key is in that language's
// table, and nothing the code translates misses one either.
TEST(KitTranslations, EveryScreenInEveryLanguageFindsEveryKey) {
    for (const std::string code : {"EN", "FR", "ES", "DE", "PT", "IT"}) {
        SCOPED_TRACE(code);
        KitSession s;
        s.Start(5);
        Zelmark::I18nManager& i18n = *s.Kit().i18nManager();
        i18n.SetLanguage(code);
        ASSERT_EQ(i18n.GetLanguage(), code);
        const auto& table = i18n.i18NResourcesManager->i18ns.at(code);

        s.ShowEveryScreen();

        // A text element not yet woken still holds its key as its text.
        int checked = 0;
        for (engine::GameObject* root : s.ScreenRoots()) {
            ASSERT_NE(root, nullptr);
            for (auto* element : root->GetComponentsInChildren<Zelmark::I18nElement>(true)) {
                auto* text = element->GetGameObject()->GetComponent<engine::Text>();
                const std::string key = !element->Key().empty() ? element->Key()
                                        : text                  ? text->GetText()
                                                                : "";
                EXPECT_TRUE(table.contains(key))
                    << "\"" << key << "\" on " << element->GetGameObject()->Name();
                ++checked;
            }
        }
        EXPECT_GT(checked, 50);
        EXPECT_FALSE(s.h.Log().Contains("Couldn't find the"));
    }
}

// Every text of every screen in every shipped language, at the reference size and the two
// desktop windows: laid out in its own box it breaks no word and stays inside. The bonus
// names, which the code writes, are tried in the offer's buttons one by one.
TEST(KitTranslations, EveryTextFitsItsBoxWithNoWordBrokenInEveryLanguage) {
    for (glm::ivec2 size : {glm::ivec2(1248, 2688), glm::ivec2(624, 1344), glm::ivec2(720, 1280)}) {
        for (const std::string code : {"EN", "FR", "ES", "DE", "PT", "IT"}) {
            const std::string where = code + " at " + std::to_string(size.x) + "x" + std::to_string(size.y);
            SCOPED_TRACE(where);
            engine::Screen::SetSize(size.x, size.y);
            KitSession s;
            s.Start(5);
            Zelmark::I18nManager& i18n = *s.Kit().i18nManager();
            i18n.SetLanguage(code);
            s.ShowEveryScreen();
            const auto& table = i18n.i18NResourcesManager->i18ns.at(code);

            auto expectFits = [&](engine::Text* text, const std::string& words) {
                text->SetText(words);
                const engine::TextLayout& layout = text->Layout();
                const glm::vec2 box = text->GetRectTransform()->Size();
                EXPECT_FALSE(layout.BrokeWord() || layout.Overflows())
                    << "\"" << words << "\" on " << text->GetGameObject()->Name() << ": box " << box.x << "x"
                    << box.y << ", size " << layout.FittedSize()
                    << (layout.BrokeWord() ? ", a word broken" : "")
                    << (layout.Overflows() ? ", outside the box" : "");
            };
            int checked = 0;
            for (engine::GameObject* root : s.ScreenRoots()) {
                for (auto* text : root->GetComponentsInChildren<engine::Text>(true)) {
                    // A text element not yet woken still holds its key as its text.
                    auto* element = text->GetGameObject()->GetComponent<Zelmark::I18nElement>();
                    const std::string key =
                        element && !element->Key().empty() ? element->Key() : text->GetText();
                    const auto found = element ? table.find(key) : table.end();
                    const std::string words = found != table.end() ? found->second : text->GetText();
                    if (words.empty()) continue;
                    expectFits(text, words);
                    ++checked;
                }
            }
            EXPECT_GT(checked, 50);

            auto* offer = dynamic_cast<BonusMenu*>(s.game->menuHome->bonusMenu.Get());
            ASSERT_NE(offer, nullptr);
            std::vector<Bonus*> bonuses = BonusModule::GetInactiveBonuses();
            for (Bonus* active : BonusModule::GetActiveBonuses())
                bonuses.push_back(active);
            ASSERT_FALSE(bonuses.empty());
            const auto buttons = offer->GetGameObject()->GetComponentsInChildren<BonusButton>(true);
            ASSERT_FALSE(buttons.empty()) << "the offer shows at level 5";
            for (BonusButton* button : buttons)
                for (Bonus* bonus : bonuses)
                    expectFits(button->tName.Get(), i18n.GetString(bonus->key));
        }
    }
    engine::Screen::SetSize(engine::Screen::ReferenceWidth, engine::Screen::ReferenceHeight);
}
