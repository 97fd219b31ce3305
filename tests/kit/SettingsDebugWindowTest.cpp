/*
 * Drives the debug window through its own controls: the code popup that unlocks it, the sample
 * chooser, the edit popups and the entries a game adds. A test first sets the configuration and
 * stored values, then starts the kit, opens the window and presses buttons as a user would. The
 * time scale and the interstitial delay override live outside the kit, so the fixture resets them
 * around each test.
 */
#include "SettingsFixture.h"

#include "Zelmark/Scripts/Abstracts/ADataManager.h"
#include "Zelmark/Scripts/Settings/SettingsKitLinks.h"

#include "engine/core/Color.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

using namespace kit_test;
using Holvane::ADataManager;

namespace {

class DebugWindowTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // A negative value means no override. It is static, so a delay set by an earlier test
        // would otherwise still apply.
        SettingsKitLinks::SetInterstitialDelayOverride(-1.0f);
    }
    // The time scale entry changes the engine's global scale, which would slow or speed up later
    // tests.
    void TearDown() override { engine::Time::SetTimeScale(1.0f); }
    // A kit whose debug window was unlocked on an earlier run.
    void StartUnlocked() {
        ADataManager::SetBool(HVDataManager::DEBUG_OPENED, true);
        StartKit();
    }
    // From the settings window, as the version label's double tap does.
    void Open() {
        Kit().settingManager()->Show();
        Debug().GetGameObject()->SetActive(true);
        h.Step();
    }
    // An unset reference counts as not shown, and so does a popup that is active itself but sits
    // under a hidden parent.
    bool Shown(const engine::Ref<engine::GameObject>& o) const { return o && o->ActiveInHierarchy(); }
    engine::Button* Entry(const std::string& title) {
        // Entries are found by the name of their object, which has to equal the title exactly; an
        // unknown title gives null.
        engine::GameObject* o = Debug().cheatsContent->GetGameObject()->FindChild(title);
        return o ? o->GetComponent<engine::Button>() : nullptr;
    }
    // Opens an entry's edit popup, types `text` and confirms.
    void Edit(const std::string& title, const std::string& text) {
        // Leaves only this helper when it fails; the calling test goes on with its next line.
        ASSERT_NE(Entry(title), nullptr) << title;
        Entry(title)->Press();
        Debug().customInput->SetText(text);
        Debug().bInputOk->Press();
    }
};

} // namespace

TEST_F(DebugWindowTest, TheGameKeyUnlocksTheCheatsOnceAndForAll) {
    StartKit();
    Open();
    EXPECT_TRUE(Shown(Debug().pwdPopup));
    EXPECT_FALSE(Shown(Debug().cheatsWindow));

    Debug().pwdInput->SetText("wrong");
    Debug().bPwdOk->Press();
    EXPECT_EQ(Debug().pwdInput->TextComponent()->GetColor(), engine::Color::Red);
    EXPECT_FALSE(Data().GetDebugWindowOpened());
    EXPECT_TRUE(Shown(Debug().pwdPopup));
    // Editing turns the text black again.
    Debug().pwdInput->SetText("game-key");
    EXPECT_EQ(Debug().pwdInput->TextComponent()->GetColor(), engine::Color::Black);
    Debug().bPwdOk->Press();
    EXPECT_TRUE(Data().GetDebugWindowOpened());
    EXPECT_FALSE(Shown(Debug().pwdPopup));
    EXPECT_TRUE(Shown(Debug().cheatsWindow));

    Debug().bClose->Press();
    EXPECT_FALSE(Debug().GetGameObject()->ActiveSelf());
    // Opened a second time to show that the unlocking is remembered and the code is not asked for
    // again.
    Open();
    EXPECT_FALSE(Shown(Debug().pwdPopup));
    EXPECT_TRUE(Shown(Debug().cheatsWindow));
}

TEST_F(DebugWindowTest, WithoutAGameKeyAnEmptyCodeDoesNotUnlock) {
    // The key and the typed code are both empty here, so a plain comparison would find them equal.
    // The window must stay locked all the same.
    config->gameHvId = "";
    StartKit();
    Open();
    Debug().bPwdOk->Press();
    EXPECT_FALSE(Data().GetDebugWindowOpened());
    EXPECT_TRUE(Shown(Debug().pwdPopup));
}

TEST_F(DebugWindowTest, AbChooserErasesTheStoreOnlyOnConfirmation) {
    // Stands for the game's own data, so the test can see whether the whole store was erased and
    // not only the kit's keys.
    engine::Preferences::Current().SetInt("GAME_LEVEL", 7);
    StartUnlocked();
    Open();
    const auto& options = Debug().abDropdown->Options();
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[0].text, "control");
    EXPECT_EQ(options[1].text, "fast");
    EXPECT_EQ(options[2].text, "slow");

    Debug().bChooseAB->Press();
    EXPECT_TRUE(Shown(Debug().abInputWindow));
    Debug().abDropdown->SetValue(2);
    Debug().bAbCancel->Press();
    EXPECT_FALSE(Shown(Debug().abInputWindow));
    EXPECT_TRUE(engine::Preferences::Current().HasKey("GAME_LEVEL"));
    EXPECT_FALSE(engine::Runtime::QuitRequested());

    // Nothing is selected this time: the dropdown still holds index 2 from the cancelled visit,
    // which is why "slow" is stored below.
    Debug().bChooseAB->Press();
    Debug().bAbOk->Press();
    EXPECT_FALSE(engine::Preferences::Current().HasKey("GAME_LEVEL"));
    // The erase takes the unlock flag with it, yet the chosen sample must outlast it. The app is
    // then asked to quit.
    EXPECT_FALSE(Data().GetDebugWindowOpened());
    EXPECT_EQ(Data().GetPlayerSample(), "slow");
    EXPECT_TRUE(engine::Runtime::QuitRequested());
}

TEST_F(DebugWindowTest, WithoutSamplesTheChooserCannotBePressed) {
    config->ABSamples.clear();
    StartKit();
    EXPECT_FALSE(Debug().bChooseAB->Interactable());
}

TEST_F(DebugWindowTest, InterstitialDelayShowsTheIntervalUntilOverridden) {
    config->InterstitialInterval = 20;
    StartUnlocked();
    Open();
    Entry("Change Interstitial Delay")->Press();
    EXPECT_TRUE(Shown(Debug().customInputWindow));
    EXPECT_EQ(Debug().customInput->GetText(), "20");
    Debug().bInputCancel->Press();

    // From here the popup offers the override, 5, in place of the configured interval, 20.
    Edit("Change Interstitial Delay", "5");
    EXPECT_FLOAT_EQ(SettingsKitLinks::InterstitialDelayOverride(), 5.0f);
    EXPECT_FALSE(Shown(Debug().customInputWindow));
    Entry("Change Interstitial Delay")->Press();
    EXPECT_EQ(Debug().customInput->GetText(), "5");

    // A negative number is accepted here and removes the override, so the popup shows the
    // configured 20 again.
    Edit("Change Interstitial Delay", "-1");
    EXPECT_LT(SettingsKitLinks::InterstitialDelayOverride(), 0.0f);
    Entry("Change Interstitial Delay")->Press();
    EXPECT_EQ(Debug().customInput->GetText(), "20");
}

TEST_F(DebugWindowTest, TimeScaleTakesNumbersAndKeepsThePopupOpenOnBadText) {
    StartUnlocked();
    Open();
    // A comma is read as the decimal point, and the popup later shows the value with a point.
    Edit("Change Timescale", "0,5");
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f);
    Entry("Change Timescale")->Press();
    EXPECT_EQ(Debug().customInput->GetText(), "0.5");
    // A large scale must come back in full digits; default stream formatting would turn it into
    // 2e+06.
    Edit("Change Timescale", "2000000");
    Entry("Change Timescale")->Press();
    EXPECT_EQ(Debug().customInput->GetText(), "2000000");
    // A known value for the loop below, where each bad text must leave it untouched.
    Edit("Change Timescale", "0.5");

    // A word, a negative number, nothing at all, and a number with something after it. "-2" does
    // parse, so it is refused for its sign, although the delay entry takes negative numbers.
    for (const char* bad : {"fast", "-2", "", "1.5x"}) {
        SCOPED_TRACE(bad);
        // Cleared in each turn, so every bad text has to log an error of its own.
        h.Log().Clear();
        Edit("Change Timescale", bad);
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f);
        EXPECT_TRUE(Shown(Debug().customInputWindow));
        EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Error, "[Zelmark - Settings] time scale"));
    }
}

TEST_F(DebugWindowTest, NumberParsingTable) {
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    // Blanks around the number, a comma, a plus sign and a trailing point are all accepted. The
    // whole text must be one finite number: "1.2.3" leaves a rest, "1e999" is too large for a
    // float, and "nan" is refused.
    for (Case c :
         {Case{"5", 5.0f}, Case{"-1", -1.0f}, Case{" 2.5 ", 2.5f}, Case{"2,5", 2.5f}, Case{"+3", 3.0f},
          Case{"", std::nullopt}, Case{"abc", std::nullopt}, Case{"1e999", std::nullopt},
          Case{"nan", std::nullopt}, Case{"3.", 3.0f}, Case{"1.2.3", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SettingsDebugWindow::ParseNumber(c.text), c.value);
    }
}

TEST_F(DebugWindowTest, AddedEntriesComeAfterTheTemplatesControls) {
    // Called before the kit exists, so there is no list to add to and the result is null.
    EXPECT_EQ(SettingsDebugWindow::AddDirectCustomDebug("Too early", [] {}), nullptr);
    StartUnlocked();
    int clicks = 0;
    std::string validated;
    engine::Button* direct = SettingsDebugWindow::AddDirectCustomDebug("Give Coins", [&] { ++clicks; });
    engine::Button* input = SettingsDebugWindow::AddInputCustomDebug(
        "Set Level", [&](const std::string& text) { validated = text; }, [] { return std::string("12"); });
    ASSERT_NE(direct, nullptr);
    ASSERT_NE(input, nullptr);

    engine::Transform* list = Debug().cheatsContent.Get();
    const size_t n = list->GetGameObject()->ChildCount();
    // Also keeps n - 2 from wrapping around, as the count is unsigned. With 8 children the two
    // added entries would be numbers 6 and 7, in the order they were added.
    ASSERT_GE(n, 6u);
    EXPECT_EQ(list->GetGameObject()->Child(0), Debug().bMaxDebugger->GetGameObject());
    EXPECT_EQ(list->GetGameObject()->Child(n - 2), direct->GetGameObject());
    EXPECT_EQ(list->GetGameObject()->Child(n - 1), input->GetGameObject());
    EXPECT_EQ(direct->GetGameObject()->GetComponentInChildren<engine::Text>(true)->GetText(), "Give Coins");

    Open();
    // A direct entry runs its action on the press itself, while the input entry below waits for
    // the popup to be confirmed.
    direct->Press();
    EXPECT_EQ(clicks, 1);
    input->Press();
    EXPECT_EQ(Debug().customInput->GetText(), "12");
    Debug().customInput->SetText("30");
    Debug().bInputOk->Press();
    EXPECT_EQ(validated, "30");
    EXPECT_FALSE(Shown(Debug().customInputWindow));

    // The mediation debugger is the service's own screen.
    Debug().bMaxDebugger->Press();
    EXPECT_EQ(mediation.Count("ShowMediationDebugger"), 1);
}
