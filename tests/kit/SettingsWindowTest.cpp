/*
 * Checks the settings window of a kit object: what it shows for given configuration switches,
 * saved values, translation tables and screen sizes, and what its controls store. A test sets up
 * configuration, saved values and screen size before StartKit, because the window is made while
 * the kit is built. Tests that loop over cases call RestartKit, so each case reads a new window
 * while stored values carry over. Controls are driven through Press, SetIsOn and SetValue, and
 * results are read back from the widgets, the managers or the ADataManager store.
 */
#include "SettingsFixture.h"

#include "Zelmark/Scripts/Abstracts/ADataManager.h"
#include "Zelmark/Scripts/HVBootstrapper.h"
#include "Zelmark/Scripts/I18n/I18nElement.h"
#include "Zelmark/Scripts/I18n/LangSelector.h"

#include "engine/TempStore.h"

#include "engine/core/Screen.h"
#include "engine/core/TemplateParser.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/AppInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "support/UiPixelBounds.h"

#include <glm/vec2.hpp>

#include <string>

using namespace kit_test;
using Holvane::ADataManager;

namespace {

// An empty reference counts as hidden. ActiveSelf reads the object's own flag, so a panel can
// count as shown while the window above it is still closed; several tests rely on this and never
// open the window.
bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->ActiveSelf(); }

} // namespace

TEST_F(SettingsTest, WindowIsCreatedHiddenAndShowOpensTheMainPanel) {
    StartKit();
    ASSERT_NE(Kit().settingManager(), nullptr);
    // The window already exists here, so Show only has to activate it; the debug window below it
    // starts inactive too.
    EXPECT_FALSE(Window().GetGameObject()->ActiveSelf());
    EXPECT_EQ(Window().GetGameObject()->Parent(), kit);
    EXPECT_FALSE(Debug().GetGameObject()->ActiveSelf());
    Kit().settingManager()->Show();
    EXPECT_TRUE(Window().GetGameObject()->ActiveSelf());
    EXPECT_TRUE(Shown(Window().buttonsParent));
    EXPECT_FALSE(Window().langsContent->GetGameObject()->ActiveSelf());
    // Pressing the background closes the whole window object, not just the panel on it.
    Window().bCloseBlackBG->Press();
    EXPECT_FALSE(Window().GetGameObject()->ActiveSelf());
}

// Two switches and one volume are saved; the rest must fall back to defaults. Sliders run from 0
// to 10 and volumes from 0 to 1, so the saved 0.4 shows as 4 and the unsaved music volume, 1 by
// default, shows as 10.
TEST_F(SettingsTest, ControlsShowTheSavedValuesAndOpeningStoresNothing) {
    ADataManager::SetFloat(HVDataManager::SOUNDEFFECT_VOLUME, 0.4f);
    ADataManager::SetBool(HVDataManager::SOUNDMUSIC, false);
    ADataManager::SetBool(HVDataManager::VIBRATION, false);
    StartKit();
    Kit().settingManager()->Show();
    h.Step();
    EXPECT_TRUE(Window().bSoundEffect->IsOn());
    EXPECT_FLOAT_EQ(Window().sSoundEffect->Value(), 4.0f);
    EXPECT_FALSE(Window().bSoundMusic->IsOn());
    EXPECT_FLOAT_EQ(Window().sSoundMusic->Value(), 10.0f);
    EXPECT_FALSE(Window().bVibration->IsOn());
    // Neither key was saved above, so finding one here would mean that filling the controls had
    // run their change handlers and written defaults into the store.
    EXPECT_FALSE(ADataManager::HasKey(HVDataManager::SOUNDEFFECT));
    EXPECT_FALSE(ADataManager::HasKey(HVDataManager::SOUNDMUSIC_VOLUME));
}

// Effects and music must behave alike, so one sequence runs over both pairs. Each step starts from
// the state the previous one left, so their order matters.
TEST_F(SettingsTest, SwitchAndSliderMoveEachOtherAndStoreBoth) {
    ADataManager::SetFloat(HVDataManager::SOUNDEFFECT_VOLUME, 0.4f);
    StartKit();
    SoundManager& sound = *Kit().soundManager();
    struct Pair {
        const char* what;
        engine::Toggle* toggle;
        engine::Slider* slider;
        std::function<bool()> storedOn;
        std::function<float()> storedVolume;
    };
    // The lambdas read the stored state afresh at each check, so a control that changes on screen
    // without storing anything is caught.
    const Pair pairs[] = {
        {"effects", Window().bSoundEffect.Get(), Window().sSoundEffect.Get(),
         [&] { return ADataManager::GetBool(HVDataManager::SOUNDEFFECT, true); },
         [&] { return sound.GetEffectsVolume(); }},
        {"music", Window().bSoundMusic.Get(), Window().sSoundMusic.Get(),
         [&] { return sound.IsMusicEnabled(); }, [&] { return sound.GetMusicVolume(); }},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.what);
        // Switching off must store volume 0 as well as the switch; for effects this overwrites the
        // saved 0.4.
        p.toggle->SetIsOn(false);
        EXPECT_FALSE(p.storedOn());
        EXPECT_FLOAT_EQ(p.storedVolume(), 0.0f);
        EXPECT_FLOAT_EQ(p.slider->Value(), 0.0f);

        // Dragging up from 0 turns the switch on; the dragged value is stored last.
        p.slider->SetValue(6.0f);
        // Turning a switch on stores full volume, so the order inside the slider's handling
        // matters: if the dragged value were stored before the switch changed, the volume would
        // end at 1.0 and the slider at 10 instead of 0.6 and 6.
        EXPECT_TRUE(p.toggle->IsOn());
        EXPECT_TRUE(p.storedOn());
        EXPECT_FLOAT_EQ(p.storedVolume(), 0.6f);
        EXPECT_FLOAT_EQ(p.slider->Value(), 6.0f);

        // The lower end of the slider means off, so reaching 0 also clears the saved switch.
        p.slider->SetValue(0.0f);
        EXPECT_FALSE(p.toggle->IsOn());
        EXPECT_FALSE(p.storedOn());
        EXPECT_FLOAT_EQ(p.storedVolume(), 0.0f);

        // Turning the switch on restores full volume.
        p.toggle->SetIsOn(true);
        // The volume from before the switch-off is not remembered: the last drag was to 6, yet the
        // result is 1.0 and 10.
        EXPECT_TRUE(p.storedOn());
        EXPECT_FLOAT_EQ(p.storedVolume(), 1.0f);
        EXPECT_FLOAT_EQ(p.slider->Value(), 10.0f);
    }
}

TEST_F(SettingsTest, VibrationSwitchStoresAndIsFeltOnlyWhenTurnedOn) {
    // Saving false first makes the later SetIsOn(true) a real change of the switch.
    ADataManager::SetBool(HVDataManager::VIBRATION, false);
    StartKit();
    Window().bVibration->SetIsOn(true);
    EXPECT_TRUE(Data().GetVibration());
    // VibrationManager fires nothing while the saved switch is off, so an impact requested through
    // it has to come after the new value is stored.
    EXPECT_EQ(h.Haptics().CountOf(engine::HapticPreset::LightImpact), 1);
    // One frame is 0.05 s, longer than the default repeat guard, so a wrong impact on switching
    // off would be counted and not hidden by the guard.
    h.Step();
    Window().bVibration->SetIsOn(false);
    EXPECT_FALSE(Data().GetVibration());
    EXPECT_EQ(h.Haptics().CountOf(engine::HapticPreset::LightImpact), 1);
}

TEST_F(SettingsTest, OptionsFollowTheConfigurationSwitches) {
    struct Case {
        bool effects, music, vibration;
    };
    // Everything off, then each switch alone, which ties every switch to its own row.
    for (Case c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, false},
                   Case{false, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.effects << c.music << c.vibration);
        config->SoundEffect = c.effects;
        config->SoundMusic = c.music;
        config->Vibration = c.vibration;
        // The configuration object is shared with the kit, but the rows are checked on a window
        // built after the change.
        RestartKit();
        EXPECT_EQ(Shown(Window().soundEffectsParent), c.effects);
        EXPECT_EQ(Shown(Window().soundMusicParent), c.music);
        EXPECT_EQ(Window().bVibration->GetGameObject()->ActiveSelf(), c.vibration);
        // No translation tables are loaded here: the language button stays hidden.
        EXPECT_FALSE(Window().bLang->GetGameObject()->ActiveSelf());
        // The panel around the options disappears only when it would be empty, as in the first
        // case.
        EXPECT_EQ(Shown(Window().panelBts), c.effects || c.music || c.vibration);
    }
}

TEST_F(SettingsTest, VersionLabelCarriesTheSampleOnlyWhenThereIsOne) {
    StartKit();
    const std::string base =
        "v" + std::string(engine::AppInfo::VERSION) + "  sdk" + std::string(HVConfig::VERSION);
    EXPECT_EQ(Window().tVersion->GetText(), base);

    // The sample is set on the running kit but read by the label of the next one, so this also
    // relies on the sample surviving a restart.
    Data().SetPlayerSample("fast");
    RestartKit();
    EXPECT_EQ(Window().tVersion->GetText(), base + " (fast)");
}

TEST_F(SettingsTest, ADoubleTapOnTheVersionOpensTheDebugWindow) {
    struct Case {
        const char* what;
        std::vector<int> gaps; // frames of 0.05 s before each tap after the first
        bool opens;
    };
    // The time limit lies between 0.25 s and 0.35 s. In the last case the second tap comes too
    // late to complete a pair but becomes the first tap of a new one, so a third tap 0.2 s later
    // opens the window.
    for (const Case& c : {Case{"0.25 s apart", {5}, true}, Case{"0.35 s apart", {7}, false},
                          Case{"a third tap 0.2 s after", {7, 4}, true}}) {
        SCOPED_TRACE(c.what);
        RestartKit();
        // Forty frames are 2 s, which keeps the first tap well away from start-up and from the
        // taps of the previous case.
        h.Step(40);
        Kit().settingManager()->Show();
        Window().bVersion->Press();
        for (int gap : c.gaps) {
            h.Step(gap);
            Window().bVersion->Press();
        }
        EXPECT_EQ(Debug().GetGameObject()->ActiveSelf(), c.opens);
    }
}

TEST_F(SettingsTest, CanvasMatchesHeightOnlyOnALandscapeScreen) {
    struct Case {
        int w, h;
        float match;
    };
    // A square screen does not count as landscape: 1000 by 1000 gives 0, the same as portrait.
    for (Case c : {Case{2688, 1248, 0.69f}, Case{1248, 2688, 0.0f}, Case{1000, 1000, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        // The size is set before the restart so that the new window is built for it.
        engine::Screen::SetSize(c.w, c.h);
        RestartKit();
        auto* scaler = Window().GetGameObject()->GetComponentInParent<engine::CanvasScaler>();
        ASSERT_NE(scaler, nullptr);
        EXPECT_FLOAT_EQ(scaler->MatchWidthOrHeight(), c.match);
    }
    // The screen size is static and outlives the test, so it is put back for the tests that
    // follow.
    engine::Screen::SetSize(engine::Screen::ReferenceWidth, engine::Screen::ReferenceHeight);
}

namespace {

// A 4 by 4 sprite filled by one rectangle, used as the flag of each language; the tests only need
// a flag that loads.
constexpr const char* FLAG = R"({"size": [4, 4], "shapes": [{"shape": "rect", "rect": [0, 0, 4, 4]}]})";

} // namespace

// A single language leaves nothing to choose, so the language button stays hidden and, with the
// other options off, the panel has nothing to hold. The files must be written before StartKit,
// which creates the managers that load them.
TEST_F(SettingsTest, WithOneTableAndNoOtherOptionTheOptionsPanelIsHidden) {
    engine::test::TempStore store;
    store.Write("I18n/EN.json", R"({"PLAY": "Play"})");
    store.Write("Sprites/I18n/EN.sprite", FLAG);
    withI18n = true;
    config->SoundEffect = config->SoundMusic = config->Vibration = false;
    StartKit();
    EXPECT_FALSE(Window().bLang->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Shown(Window().panelBts));
}

TEST_F(SettingsTest, TheLanguageListHoldsOneEntryPerTableAndChoosingReturnsToTheMainPanel) {
    engine::test::TempStore store;
    store.Write("I18n/EN.json", R"({"PLAY": "Play"})");
    store.Write("Sprites/I18n/EN.sprite", FLAG);
    store.Write("I18n/FR.json", R"({"PLAY": "Jouer"})");
    store.Write("Sprites/I18n/FR.sprite", FLAG);
    withI18n = true;
    // Fixing the starting language makes the later choice of FR a real change.
    ADataManager::SetString(HVDataManager::LANGUAGE, "EN");
    config->SoundEffect = config->SoundMusic = config->Vibration = false;
    StartKit();
    EXPECT_TRUE(Window().bLang->GetGameObject()->ActiveSelf());
    // The three other options are off, so the language button alone keeps the panel visible.
    EXPECT_TRUE(Shown(Window().panelBts));
    ASSERT_EQ(Window().langSelectors.size(), 2u);
    LangSelector* en = Window().langSelectors[0].Get();
    LangSelector* fr = Window().langSelectors[1].Get();
    EXPECT_EQ(en->Lang(), "EN");
    EXPECT_EQ(fr->Lang(), "FR");
    EXPECT_EQ(fr->GetGameObject()->Parent(), Window().langsContent->GetGameObject());

    auto* label = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
    // The text is the translation key. It is set before I18nElement is added, and after the choice
    // it must read as the FR table's entry for PLAY.
    label->SetText("PLAY");
    label->GetGameObject()->AddComponent<I18nElement>();
    h.Step();
    Kit().settingManager()->Show();
    Window().bLang->Press();
    // The list takes the place of the main buttons; the two are not shown together.
    EXPECT_FALSE(Shown(Window().buttonsParent));
    EXPECT_TRUE(Window().langsContent->GetGameObject()->ActiveSelf());
    fr->bLang->Press();
    EXPECT_EQ(Data().GetLanguage(), "FR");
    EXPECT_EQ(label->GetText(), "Jouer");
    EXPECT_EQ(Window().iLang->GetSprite(), Kit().i18nManager()->GetLangSprite("FR"));
    // Two null sprites would also pass the comparison above, so this makes sure there is a flag at
    // all.
    EXPECT_NE(Window().iLang->GetSprite(), nullptr);
    EXPECT_TRUE(Shown(Window().buttonsParent));
    EXPECT_FALSE(Window().langsContent->GetGameObject()->ActiveSelf());
}

// The kit comes from the bootstrapper here, not from StartKit, so the fixture's kit pointer stays
// null and the checks go through HVManager::instance().
TEST_F(SettingsTest, TheKitTemplateCreatesTheWindowHidden) {
    HVBootstrapper::ExecuteHVManager();
    h.Step();
    ASSERT_NE(HVManager::instance(), nullptr);
    SettingManager* settings = Kit().settingManager();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->settingsWindow.Get(), nullptr);
    EXPECT_FALSE(Window().GetGameObject()->ActiveSelf());
    EXPECT_EQ(Window().hvManager.Get(), HVManager::instance());
}

TEST_F(SettingsTest, AnOverrideTemplateWithoutAWindowIsLoggedAndLeavesNoWindow) {
    config->overrideSettingsWindow = true;
    config->newSettingsWindowTemplate =
        engine::TemplateParser::ParseText(R"({"name": "NotAWindow"})", "NotAWindow", "NotAWindow.json");
    StartKit();
    // Window() must not be called in this test: it dereferences this reference, which is null.
    EXPECT_EQ(Kit().settingManager()->settingsWindow.Get(), nullptr);
    EXPECT_TRUE(
        h.Log().Contains(engine::LogLevel::Error, "[Zelmark - Settings] the settings window template"));
    // Show must cope with the missing window by logging an error and returning.
    Kit().settingManager()->Show();
    EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Error, "[Zelmark - Settings] no settings window to show"));
}

// At each test size every label of the window stands clear of its switch, slider or button,
// everything lies on the screen, and the close button is drawn with its icon.
TEST_F(SettingsTest, NoLabelOverlapsItsControlAtAnyTestSize) {
    withI18n = true;
    auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
        // The comparisons are strict, so rectangles that only touch do not overlap: one ending at
        // x 10 and one starting at x 10 are clear of each other.
        return a.x < b.Max().x && b.x < a.Max().x && a.y < b.Max().y && b.y < a.Max().y;
    };
    // The second size is half the first with the same shape; the third is wider for its height, so
    // the layout is tested at another aspect ratio.
    for (glm::ivec2 size : {glm::ivec2(1248, 2688), glm::ivec2(624, 1344), glm::ivec2(720, 1280)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        engine::Screen::SetSize(size.x, size.y);
        RestartKit();
        Kit().settingManager()->Show();
        h.Step(2);
        SettingsWindow& w = Window();
        // Vibration and language have no reference to their row, so it is reached as the parent of
        // the control.
        for (engine::GameObject* row :
             {w.soundEffectsParent.Get(), w.soundMusicParent.Get(), w.bVibration->GetGameObject()->Parent(),
              w.bLang->GetGameObject()->Parent()}) {
            SCOPED_TRACE(row->Name());
            auto* label = row->FindChild("Label")->GetComponent<engine::Text>();
            const engine::Rect words = test_support::PixelBounds(label);
            // A label without any drawn words would overlap nothing and pass unnoticed.
            ASSERT_GT(words.width, 0.0f);
            for (engine::Graphic* control : row->GetComponentsInChildren<engine::Graphic>()) {
                // The search through the row also finds the label itself, which would overlap
                // itself.
                if (control == label) continue;
                EXPECT_FALSE(overlap(words, test_support::PixelBounds(control)))
                    << control->GetGameObject()->Name();
            }
        }
        for (engine::Graphic* g : w.buttonsParent->GetComponentsInChildren<engine::Graphic>()) {
            const engine::Rect r = test_support::PixelBounds(g);
            // One pixel of slack on each side allows for rounding at the screen edge.
            EXPECT_GE(r.x, -1.0f) << g->GetGameObject()->Name();
            EXPECT_LE(r.Max().x, size.x + 1.0f) << g->GetGameObject()->Name();
            EXPECT_GE(r.y, -1.0f) << g->GetGameObject()->Name();
            EXPECT_LE(r.Max().y, size.y + 1.0f) << g->GetGameObject()->Name();
        }
        auto* icon = w.bClose->GetGameObject()->FindChild("Icon")->GetComponent<engine::UiImage>();
        EXPECT_NE(icon->GetSprite(), nullptr);
        // Having a sprite is not enough: the icon must also be drawn over the button it belongs
        // to.
        EXPECT_TRUE(overlap(test_support::PixelBounds(icon),
                            test_support::PixelBounds(w.bClose->GetComponent<engine::UiImage>())));
    }
    engine::Screen::SetSize(engine::Screen::ReferenceWidth, engine::Screen::ReferenceHeight);
}
