/*
 * Checks the home screen's skin panel: what can be picked, what is saved and what the controller
 * wears. The tests parse a panel with known skins, tap its buttons, play the rewarded video by
 * hand on a recording ad service, then read the button states, the saved arrays and the
 * controller's material and pointer. Saved arrays are read when a panel is built, so a test writes
 * them first and rebuilds it. Tapping alone changes no controller; the choice reaches it when the
 * panel closes, when a controller is built or with a granted random skin. The last two tests cover
 * fitting a grid's cells or spacing to its rectangle.
 */
#include "Links.h"

#include "Src/Packages/UiGrid/AdjustGridLayoutCellSize.h"
#include "Src/Scripts/Player/Character.h"
#include "Src/Scripts/UI/Customization/CustomizeMenu.h"

#include "Zelmark/Packages/RatePopup/HVRatePopup.h"
#include "Zelmark/Scripts/Abstracts/ADataManager.h"

#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TemplateParser.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/ads/RecordingAdMediationService.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace Holvane;
using game_test::Links;
using Format = engine::IAdMediationService::Format;
using States = std::vector<int>;

namespace {

const std::string REWARDED = "desktop-rewarded";

// The tests compare materials by address, which works because the loader hands out one shared
// object for the same path.
std::shared_ptr<const engine::Material> Mat(const std::string& name) {
    return engine::Resources::Load<engine::Material>("Materials/Skins/" + name);
}

// The panel of the game with its skin lists replaced: colours, specials and pointers given
// as "free" flags, each entry taking the next skin of its kind.
std::string PanelText(const std::vector<bool>& colors, const std::vector<bool>& specials,
                      const std::vector<bool>& pointers) {
    // Names are taken by index, so a list can hold at most eight colours, eight specials and four
    // pointers.
    static const char* colorNames[] = {"Ice",   "Graphite", "Cherry", "Tangerine",
                                       "Lemon", "Mint",     "Ocean",  "Grape"};
    static const char* specialNames[] = {"Gold",   "Neon",  "Magma",  "Ghost",
                                         "Galaxy", "Toxic", "Chrome", "Candy"};
    static const char* pointerNames[] = {"Classic", "Spike", "Halo", "Orb"};
    // Joins the entries into a JSON array. entry(i) gives an object that is still open; the flag
    // and the closing brace are added here, so {true} for colours becomes [{"Material":
    // "Materials/Skins/ColorIce", "IsFree": true}]. No flags give [], which leaves that grid with
    // no skins.
    const auto list = [](const std::vector<bool>& free, auto entry) {
        std::string out;
        for (size_t i = 0; i < free.size(); ++i)
            out += (i ? ", " : "") + entry(i) + R"(, "IsFree": )" + (free[i] ? "true}" : "false}");
        return "[" + out + "]";
    };
    return R"({"template": "UI/CustomizeMenu", "components": [{"type": "CustomizeMenu", "fields": {
        "_colorSkinList": )" +
           list(colors,
                [](size_t i) {
                    return std::string(R"({"Material": "Materials/Skins/Color)") + colorNames[i] + "\"";
                }) +
           R"(, "_specialSkinList": )" +
           list(specials,
                [](size_t i) {
                    return std::string(R"({"Icone": "Sprites/Skins/Fancy)") + specialNames[i] +
                           R"(", "Material": "Materials/Skins/Fancy)" + specialNames[i] + "\"";
                }) +
           R"(, "_pointerSkinList": )" +
           list(pointers,
                [](size_t i) {
                    return std::string(R"({"Icone": "Sprites/Skins/Pointer)") + pointerNames[i] +
                           R"(", "PointerTemplate": "Pointers/)" + pointerNames[i] + "\"";
                }) +
           "}}]}";
}

struct CustomizeFixture : ::testing::Test {
    engine::test::Harness h;
    engine::RecordingAdMediationService mediation;

    void SetUp() override {
        ASSERT_NE(game_test::StartGameScene(h), nullptr);
        mediation.FinishInitialization();
        // The home screen's panel has saved its grids; the panels built here start afresh.
        ForgetSkins();
    }
    static void ForgetSkins() {
        for (const std::string& key : {DataManager::COLOR_SKINS_STATE, DataManager::SPECIAL_SKINS_STATE,
                                       DataManager::POINTER_SKINS_STATE})
            ADataManager::DeleteKey(key);
    }

    // Builds a panel as the home screen does: created, then Init.
    CustomizeMenu* Build(const std::vector<bool>& colors = {true, false, true},
                         const std::vector<bool>& specials = {false, false, false, false, false},
                         const std::vector<bool>& pointers = {true, false}) {
        auto panelTemplate = engine::TemplateParser::ParseText(PanelText(colors, specials, pointers),
                                                               "TestPanel", "TestPanel.json");
        EXPECT_NE(panelTemplate, nullptr);
        if (!panelTemplate) return nullptr;
        _templates.push_back(panelTemplate);
        engine::GameObject* object = engine::Object::Instantiate(panelTemplate, h.Find("Canvas"));
        auto* panel = object->GetComponent<CustomizeMenu>();
        panel->Init();
        // It stands in for the home screen's own panel.
        Links::Game()->menuHome->customizeMenu = panel;
        return panel;
    }
    // As at the next start of the game: the panel built again over the saved arrays.
    CustomizeMenu* Rebuild(CustomizeMenu* old, const std::vector<bool>& colors = {true, false, true},
                           const std::vector<bool>& specials = {false, false, false, false, false},
                           const std::vector<bool>& pointers = {true, false}) {
        // Destroyed at once and not at the end of a frame, so the old panel is gone before the new
        // one is built. The caller's pointer is dead after this, and the returned panel has to
        // take its place.
        engine::Object::DestroyImmediate(old->GetGameObject());
        return Build(colors, specials, pointers);
    }

    Player* player() const { return h.Find("Player")->GetComponent<Player>(); }
    // The numbers used throughout the tests: 0 is locked, 1 is free to pick, 2 is selected. The
    // saved arrays hold the same values, so both can be compared with the same lists.
    static States StatesOf(const CustomizeMenu::Buttons& buttons) {
        States out;
        for (const auto& b : buttons)
            out.push_back(static_cast<int>(b->CurrentState()));
        return out;
    }
    static void Tap(const engine::Ref<CustomizeButton>& button) {
        button->GetComponent<engine::Button>()->Press();
    }
    // Plays the video that a tap has just asked for. The reward comes before the hide, because the
    // panel waits for the close to hand out the skin. Without the reward, the video was closed
    // early and the skin stays locked.
    void Watch(bool toTheEnd) {
        mediation.Display(Format::Rewarded, REWARDED);
        if (toTheEnd) mediation.Reward(REWARDED);
        mediation.Hide(Format::Rewarded, REWARDED);
    }
    States Saved(const std::string& key) const {
        if (key == DataManager::COLOR_SKINS_STATE) return Links::Data()->GetColorSkinState();
        if (key == DataManager::SPECIAL_SKINS_STATE) return Links::Data()->GetSpecialSkinState();
        return Links::Data()->GetPointerSkinsState();
    }
    const engine::Material* BodyMaterial() const {
        auto* body = player()->character->GetGameObject()->FindChild("Body");
        return body->GetComponent<engine::MeshRenderer>()->SharedMaterial();
    }
    static const engine::Material* TemplateMaterial(const std::string& path) {
        auto pad = engine::Resources::Load<engine::Template>(path);
        return pad->Root()->FindChild("Body")->GetComponent<engine::MeshRenderer>()->SharedMaterial();
    }
    // Gives a name only when the socket holds exactly one child. A change that left the old
    // pointer beside the new one, or removed it without a successor, gives "?" and so fails the
    // comparison.
    std::string PointerName() const {
        engine::Transform* socket = player()->character->PointerContainter.Get();
        return socket->ChildCount() == 1 ? socket->Child(0)->GetGameObject()->Name() : "?";
    }

private:
    // Build keeps each template here until the fixture ends, so none goes away while a panel made
    // from it is still in use.
    std::vector<std::shared_ptr<engine::Template>> _templates;
};

} // namespace

TEST_F(CustomizeFixture, FirstStartSelectsTheFirstColourAndPointerAndSavesOnlyTheSkinArrays) {
    CustomizeMenu* panel = Build();
    // From the flags {true, false, true}: the first free colour is selected (2), the second is
    // locked (0) and the third is free (1). The specials are all locked, so none competes with the
    // colour.
    EXPECT_EQ(StatesOf(panel->ColorButtons()), (States{2, 0, 1}));
    EXPECT_EQ(StatesOf(panel->SpecialButtons()), (States{0, 0, 0, 0, 0}));
    EXPECT_EQ(StatesOf(panel->PointerButtons()), (States{2, 0}));
    EXPECT_EQ(panel->SelectedSkinButton(), panel->ColorButtons()[0].Get());
    EXPECT_EQ(panel->SelectedPointerButton(), panel->PointerButtons()[0].Get());
    EXPECT_EQ(Saved(DataManager::COLOR_SKINS_STATE), (States{2, 0, 1}));
    EXPECT_EQ(Saved(DataManager::SPECIAL_SKINS_STATE), (States{0, 0, 0, 0, 0}));
    // The starting pointer is selected on the panel but not written, unlike the colour. Asking for
    // the key shows this, as the button states above look the same either way.
    EXPECT_FALSE(ADataManager::HasKey(DataManager::POINTER_SKINS_STATE));
    // The look follows the state: the video badge only on locked buttons.
    EXPECT_FALSE(panel->ColorButtons()[0]->GetGameObject()->FindChild("Rewarded")->ActiveSelf());
    EXPECT_TRUE(panel->ColorButtons()[1]->GetGameObject()->FindChild("Rewarded")->ActiveSelf());
}

TEST_F(CustomizeFixture, TheGamesPanelHoldsEverySkinItNames) {
    engine::GameObject* object = h.Instantiate("UI/CustomizeMenu", h.Find("Canvas"));
    ASSERT_NE(object, nullptr);
    auto* panel = object->GetComponent<CustomizeMenu>();
    panel->Init();
    EXPECT_EQ(panel->ColorButtons().size(), 8u);
    EXPECT_EQ(panel->SpecialButtons().size(), 8u);
    EXPECT_EQ(panel->PointerButtons().size(), 4u);
    for (const auto* grid : {&panel->ColorButtons(), &panel->SpecialButtons()})
        for (const auto& b : *grid)
            EXPECT_NE(b->SkinMat(), nullptr);
    for (const auto& b : panel->PointerButtons()) {
        ASSERT_NE(b->LinkedObject(), nullptr);
        EXPECT_NE(b->LinkedObject()->Root()->GetComponentInChildren<engine::MeshRenderer>(true), nullptr);
    }
    EXPECT_FALSE(h.Log().Contains(engine::LogLevel::Error, ""));
    EXPECT_FALSE(h.Log().Contains(engine::LogLevel::Warning, ""));
}

TEST_F(CustomizeFixture, TheHomeScreensPanelOpensClosesAndDressesEveryControllerOfTheNextRun) {
    CustomizeMenu* panel = Links::Game()->menuHome->customizeMenu.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());
    EXPECT_EQ(panel->ColorButtons().size(), 8u);
    EXPECT_EQ(BodyMaterial(), Mat("ColorIce").get());
    EXPECT_EQ(PointerName(), "PointerClassic");

    h.Find("Canvas/MenuHome/Skins")->GetComponent<engine::Button>()->Press();
    EXPECT_TRUE(panel->GetGameObject()->ActiveInHierarchy());
    Tap(panel->ColorButtons()[2]);
    Watch(true);
    Tap(panel->PointerButtons()[3]);
    Watch(true);
    panel->GetGameObject()->FindChild("Card/Exit")->GetComponent<engine::Button>()->Press();
    h.Step();
    EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());
    EXPECT_EQ(BodyMaterial(), Mat("ColorCherry").get());
    EXPECT_EQ(PointerName(), "PointerOrb");

    // After the reload, panel belongs to the old scene. From here on only the controller is looked
    // at, and the helpers find it anew on each call.
    ASSERT_TRUE(engine::SceneLoader::Load("Scenes/Game"));
    h.Step(2);
    EXPECT_EQ(BodyMaterial(), Mat("ColorCherry").get());
    EXPECT_EQ(PointerName(), "PointerOrb");
    EXPECT_FALSE(h.Log().Contains(engine::LogLevel::Error, ""));
}

TEST_F(CustomizeFixture, ACompletedRatingGrantsALockedSpecialSkinPastTheThird) {
    // The game listens to the popup from its start, so the popup is linked before it.
    ASSERT_TRUE(engine::SceneLoader::Load("Scenes/Game"));
    auto* popup = engine::GameObject::Create("RatePopup")->AddComponent<Zelmark::HVRatePopup>();
    Links::Game()->ratePopup = popup;
    h.Step(2);
    CustomizeMenu* panel = Links::Game()->menuHome->customizeMenu.Get();
    popup->onComplete.Raise(false);
    EXPECT_EQ(panel->SelectedSkinButton(), panel->ColorButtons()[0].Get());
    popup->onComplete.Raise(true);
    size_t granted = 0;
    for (size_t i = 0; i < panel->SpecialButtons().size(); ++i)
        if (panel->SelectedSkinButton() == panel->SpecialButtons()[i].Get()) granted = i;
    EXPECT_GE(granted, 3u);
    // A granted skin goes on the controller straight away, with no close of the panel and no step.
    EXPECT_EQ(BodyMaterial(), panel->SpecialButtons()[granted]->SkinMat().get());
}

TEST_F(CustomizeFixture, TheThreeArraysSurviveARestart) {
    CustomizeMenu* panel = Build();
    // A free colour is taken at the tap: {2, 0, 1} becomes {1, 0, 2}. The pointer is locked and
    // needs the video, after which {2, 0} becomes {1, 2}, the old one stepping back to free.
    Tap(panel->ColorButtons()[2]);
    Tap(panel->PointerButtons()[1]);
    Watch(true);
    EXPECT_EQ(Saved(DataManager::POINTER_SKINS_STATE), (States{1, 2}));

    panel = Rebuild(panel);
    EXPECT_EQ(StatesOf(panel->ColorButtons()), (States{1, 0, 2}));
    EXPECT_EQ(panel->SelectedSkinButton(), panel->ColorButtons()[2].Get());
    EXPECT_EQ(StatesOf(panel->PointerButtons()), (States{1, 2}));
    EXPECT_EQ(panel->SelectedPointerButton(), panel->PointerButtons()[1].Get());

    // A special skin selected last time wins, and the first colour steps back.
    Links::Data()->SetColorSkinsState({2, 0, 1});
    // Both saved grids hold a selection here, but only one skin can be worn. The special at index
    // 4 stays and the colour drops from 2 to 1. This is settled without a warning, unlike arrays
    // that need mending.
    Links::Data()->SetSpecialSkinsState({0, 0, 0, 0, 2});
    panel = Rebuild(panel);
    EXPECT_EQ(StatesOf(panel->ColorButtons()), (States{1, 0, 1}));
    EXPECT_EQ(panel->SelectedSkinButton(), panel->SpecialButtons()[4].Get());
    EXPECT_FALSE(h.Log().Contains(engine::LogLevel::Warning, "[Customize]"));
}

TEST_F(CustomizeFixture, SavedArraysThatDoNotFitThePanelAreMendedWithOneSelectionPerGrid) {
    struct Case {
        const char* name;
        States colors, specials, pointers;
        States wantColors, wantSpecials, wantPointers;
    };
    // A missing entry takes its skin's own flag, so {1, 2} gains a free third colour, 1. Entries
    // past the end are dropped, and if the selection goes with them, the first colour or pointer
    // is selected. A value outside 0 to 2 falls back to the flag: {9, -1, 2} gives {1, 0, 2}. Of
    // two selected specials the first stays, of two pointers the last, and both colours step back
    // for the special.
    const Case cases[] = {
        {"skin lists grew", {1, 2}, {0, 0, 0}, {2}, {1, 2, 1}, {0, 0, 0, 0, 0}, {2, 0}},
        {"skin lists shrank",
         {1, 0, 1, 0, 0},
         {0, 0, 0, 0, 0, 2, 0},
         {1, 0, 2},
         {2, 0, 1},
         {0, 0, 0, 0, 0},
         {2, 0}},
        {"values that are no state", {9, -1, 2}, {0, 0, 7, 0, 0}, {5, 1}, {1, 0, 2}, {0, 0, 0, 0, 0}, {2, 1}},
        {"two selections", {2, 0, 2}, {0, 2, 0, 2, 0}, {2, 2}, {1, 0, 1}, {0, 2, 0, 1, 0}, {1, 2}},
        {"nothing selected", {1, 0, 1}, {0, 0, 0, 0, 0}, {1, 0}, {2, 0, 1}, {0, 0, 0, 0, 0}, {2, 0}},
    };
    CustomizeMenu* panel = Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Links::Data()->SetColorSkinsState(c.colors);
        Links::Data()->SetSpecialSkinsState(c.specials);
        Links::Data()->SetPointerSkinsState(c.pointers);
        panel = Rebuild(panel);
        EXPECT_EQ(StatesOf(panel->ColorButtons()), c.wantColors);
        EXPECT_EQ(StatesOf(panel->SpecialButtons()), c.wantSpecials);
        EXPECT_EQ(StatesOf(panel->PointerButtons()), c.wantPointers);
        EXPECT_EQ(panel->SelectedSkinButton()->CurrentState(), ButtonState::Selected);
        EXPECT_EQ(panel->SelectedPointerButton()->CurrentState(), ButtonState::Selected);
        // The mended arrays are written back, the one for pointers included, so the next start
        // finds them whole.
        EXPECT_EQ(Saved(DataManager::COLOR_SKINS_STATE), c.wantColors);
        EXPECT_EQ(Saved(DataManager::SPECIAL_SKINS_STATE), c.wantSpecials);
        EXPECT_EQ(Saved(DataManager::POINTER_SKINS_STATE), c.wantPointers);
        EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Warning, "[Customize]"));
    }
}

TEST_F(CustomizeFixture, ALockedSkinIsSelectedOnlyAfterAVideoWatchedToTheEnd) {
    enum class Video { Watched, Closed, NotReady };
    CustomizeMenu* panel = nullptr;
    for (Video video : {Video::Watched, Video::Closed, Video::NotReady}) {
        SCOPED_TRACE(static_cast<int>(video));
        // Puts each round back to the flags, with colour 0 selected. Otherwise the skin granted in
        // the first round would still be selected in the second.
        for (const std::string& key : {DataManager::COLOR_SKINS_STATE, DataManager::SPECIAL_SKINS_STATE,
                                       DataManager::POINTER_SKINS_STATE})
            ADataManager::DeleteKey(key);
        panel = panel ? Rebuild(panel) : Build();
        // Comes after the build and in the last round, because nothing in the loop makes the video
        // ready again.
        if (video == Video::NotReady) mediation.SetReady(Format::Rewarded, REWARDED, false);
        mediation.ClearCalls();
        Tap(panel->SpecialButtons()[3]);
        EXPECT_EQ(mediation.Count("Show REWARDED"), video == Video::NotReady ? 0 : 1);
        EXPECT_EQ(panel->SpecialButtons()[3]->CurrentState(), ButtonState::Locked) << "waits for the close";
        if (video != Video::NotReady) Watch(video == Video::Watched);
        const bool granted = video == Video::Watched;
        EXPECT_EQ(StatesOf(panel->SpecialButtons()),
                  granted ? (States{0, 0, 0, 2, 0}) : (States{0, 0, 0, 0, 0}));
        // A grant also moves the selection out of the colour grid: {2, 0, 1} becomes {1, 0, 1}.
        // Without one, both grids and their saved copies stay as they were.
        EXPECT_EQ(StatesOf(panel->ColorButtons()), granted ? (States{1, 0, 1}) : (States{2, 0, 1}));
        EXPECT_EQ(Saved(DataManager::SPECIAL_SKINS_STATE), StatesOf(panel->SpecialButtons()));
        EXPECT_EQ(Saved(DataManager::COLOR_SKINS_STATE), StatesOf(panel->ColorButtons()));
    }
}

TEST_F(CustomizeFixture, OneSkinOfTheColourAndSpecialGridsIsSelectedAndTheControllerWaitsForTheClose) {
    CustomizeMenu* panel = Build({true, false, true}, {true, true, false, false, false});
    const engine::Material* before = BodyMaterial();
    const std::string pointerBefore = PointerName();
    // Counts over both grids together, as they share a single selection; the pointers have their
    // own.
    const auto selected = [&] {
        int n = 0;
        for (const auto* grid : {&panel->ColorButtons(), &panel->SpecialButtons()})
            for (const auto& b : *grid)
                n += b->CurrentState() == ButtonState::Selected;
        return n;
    };
    struct Step {
        const CustomizeMenu::Buttons* grid;
        size_t index;
        States colors, specials;
    };
    // Followed from colours {2, 0, 1} and specials {1, 1, 0, 0, 0}. Colour 2 moves the selection
    // inside its grid; special 1 takes it across, and colour 2 falls back to 1; the same tap again
    // changes nothing, so a tap is no toggle; colour 0 brings the selection back.
    const Step steps[] = {
        {&panel->ColorButtons(), 2, {1, 0, 2}, {1, 1, 0, 0, 0}},
        {&panel->SpecialButtons(), 1, {1, 0, 1}, {1, 2, 0, 0, 0}},
        {&panel->SpecialButtons(), 1, {1, 0, 1}, {1, 2, 0, 0, 0}}, // tapping the selected one again
        {&panel->ColorButtons(), 0, {2, 0, 1}, {1, 1, 0, 0, 0}},
    };
    for (const Step& s : steps) {
        Tap((*s.grid)[s.index]);
        EXPECT_EQ(StatesOf(panel->ColorButtons()), s.colors);
        EXPECT_EQ(StatesOf(panel->SpecialButtons()), s.specials);
        EXPECT_EQ(panel->SelectedSkinButton(), (*s.grid)[s.index].Get());
        EXPECT_EQ(selected(), 1);
        EXPECT_EQ(Saved(DataManager::COLOR_SKINS_STATE), s.colors);
        EXPECT_EQ(Saved(DataManager::SPECIAL_SKINS_STATE), s.specials);
    }
    // The special is free and needs no video; Watch is for the locked pointer.
    Tap(panel->SpecialButtons()[0]);
    Tap(panel->PointerButtons()[1]);
    Watch(true);
    EXPECT_EQ(BodyMaterial(), before) << "selecting does not touch the controller";
    EXPECT_EQ(PointerName(), pointerBefore);

    panel->GetGameObject()->FindChild("Card/Exit")->GetComponent<engine::Button>()->Press();
    h.Step();
    EXPECT_EQ(BodyMaterial(), Mat("FancyGold").get());
    EXPECT_EQ(PointerName(), "PointerSpike");
    EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());
}

TEST_F(CustomizeFixture, EveryControllerBuildWearsTheSelectionExceptASpecialControllersOwnMaterial) {
    CustomizeMenu* panel = Build();
    Tap(panel->ColorButtons()[2]);
    Tap(panel->PointerButtons()[1]);
    Watch(true);
    // The panel was not closed after the taps, so the look can only come from the build itself,
    // which uses the linked panel's selection.
    Links::Game()->Reset(); // a map load rebuilds the regular controller
    h.Step();
    EXPECT_EQ(BodyMaterial(), Mat("ColorCherry").get());
    EXPECT_EQ(PointerName(), "PointerSpike");

    auto special = engine::Resources::Load<engine::Template>("Gamepads/Special1");
    player()->ChangeCharacterSpecial(special);
    h.Step();
    EXPECT_EQ(BodyMaterial(),
              special->Root()->FindChild("Body")->GetComponent<engine::MeshRenderer>()->SharedMaterial());
    EXPECT_EQ(PointerName(), "PointerSpike");
}

TEST_F(CustomizeFixture, AControllerIsBuiltAsItIsWhenThePanelHasNothingSelected) {
    const engine::Material* plain = TemplateMaterial("Gamepads/Gamepad1");
    Links::Game()->menuHome->customizeMenu = nullptr;
    // First with no panel linked at all, then with one whose grids are empty, which Build links.
    // Both leave a controller's build with no selection to use.
    for (bool withPanel : {false, true}) {
        SCOPED_TRACE(withPanel);
        if (withPanel) {
            CustomizeMenu* panel = Build({}, {}, {});
            EXPECT_EQ(panel->SelectedSkinButton(), nullptr);
            EXPECT_EQ(panel->SelectedPointerButton(), nullptr);
            EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Warning, "NO SKIN ELEMENTS SET"));
            panel->GetRandomSkin();
            panel->Close();
        }
        // Builds a regular, a special and again a regular controller. The last is the one
        // compared, which is why the regular template's material is expected, along with the
        // pointer it comes with.
        Links::Game()->Reset();
        player()->ChangeCharacterSpecial(engine::Resources::Load<engine::Template>("Gamepads/Special2"));
        Links::Game()->Reset();
        h.Step();
        EXPECT_EQ(BodyMaterial(), plain);
        EXPECT_EQ(PointerName(), "Pointer");
    }
}

TEST_F(CustomizeFixture, ARandomSkinComesFromTheLockedSpecialsPastTheThirdOrElseTheFirst) {
    CustomizeMenu* panel = Build();
    // Changes the saved array but not the panel's buttons, which are all still locked. The draw
    // goes by the saved one: index 3 is selected and 4 is free, so nothing past the third is
    // locked and the first special is given. The panel then saves its own buttons' states, which
    // gives {2, 0, 0, 0, 0} and not {2, 0, 0, 2, 1}.
    Links::Data()->SetSpecialSkinsState({0, 0, 0, 2, 1});
    panel->GetRandomSkin();
    h.Step();
    EXPECT_EQ(panel->SelectedSkinButton(), panel->SpecialButtons()[0].Get());
    EXPECT_EQ(StatesOf(panel->SpecialButtons()), (States{2, 0, 0, 0, 0}));
    EXPECT_EQ(StatesOf(panel->ColorButtons()), (States{1, 0, 1}));
    EXPECT_EQ(Saved(DataManager::SPECIAL_SKINS_STATE), (States{2, 0, 0, 0, 0}));
    EXPECT_EQ(BodyMaterial(), Mat("FancyGold").get());

    std::set<size_t> granted;
    // Each round locks all five again in the saved array, or earlier grants would shrink the
    // choice. Fixed seeds make the draws repeatable, and the twenty together must give both
    // candidates, 3 and 4, and no other.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        Links::Data()->SetSpecialSkinsState({0, 0, 0, 0, 0});
        engine::Random::Seed(seed);
        panel->GetRandomSkin();
        for (size_t i = 0; i < panel->SpecialButtons().size(); ++i)
            if (panel->SelectedSkinButton() == panel->SpecialButtons()[i].Get()) granted.insert(i);
    }
    EXPECT_EQ(granted, (std::set<size_t>{3, 4}));
}

TEST(AdjustGridLayoutCellSize, FitsTheCellOrTheSpacingToItsRectangle) {
    using Fit = AdjustGridLayoutCellSize;
    using Constraint = engine::GridLayoutGroup::Constraint;
    struct Case {
        const char* name;
        Fit::Expand type;
        Fit::Axis axis;
        Fit::RatioMode ratio;
        float cellRatio;
        glm::vec2 size;
        engine::RectOffset padding;
        glm::vec2 spacing, cell;
        // The count of columns or rows, as constraint says. For Both, the count on the other axis
        // follows from children: 6 cells in 4 columns make 2 rows, and 5 cells in 2 rows make 3
        // columns.
        int n;
        Constraint constraint;
        int children;
        glm::vec2 want; // the cell size, or the spacing
    };
    // The first two numbers pad the width, the last two the height. X free: 1000 - 40 - 30 for
    // three gaps, over 4 columns, is 232.5. Y fixed 2: 440 - 40 - 20, over 2 rows, is 190 and the
    // width twice that, so the ratio is width to height. Both takes the smaller of 1000 / 4 = 250
    // and 300 / 2 = 150 and leaves the ratio aside. When padding and gaps exceed the rectangle,
    // the cell is 0, not negative.
    const engine::RectOffset none{};
    const engine::RectOffset sides{20, 20, 0, 0};
    const engine::RectOffset all{10, 10, 30, 10};
    // clang-format off
    const Case cases[] = {
        {"X free", Fit::Expand::cell, Fit::Axis::X, Fit::RatioMode::Free, 1, {1000, 500}, sides, {10, 10}, {50, 70}, 4, Constraint::FixedColumnCount, 0, {232.5f, 70}},
        {"X fixed", Fit::Expand::cell, Fit::Axis::X, Fit::RatioMode::Fixed, 1, {1000, 500}, sides, {10, 10}, {50, 70}, 4, Constraint::FixedColumnCount, 0, {232.5f, 232.5f}},
        {"Y fixed 2", Fit::Expand::cell, Fit::Axis::Y, Fit::RatioMode::Fixed, 2, {300, 440}, all, {0, 20}, {50, 70}, 2, Constraint::FixedRowCount, 0, {380, 190}},
        {"Both columns", Fit::Expand::cell, Fit::Axis::Both, Fit::RatioMode::Fixed, 5, {1000, 300}, none, {0, 0}, {1, 1}, 4, Constraint::FixedColumnCount, 6, {150, 150}},
        {"Both rows", Fit::Expand::cell, Fit::Axis::Both, Fit::RatioMode::Free, 1, {1000, 300}, none, {0, 0}, {1, 1}, 2, Constraint::FixedRowCount, 5, {150, 150}},
        {"too small", Fit::Expand::cell, Fit::Axis::X, Fit::RatioMode::Free, 1, {30, 30}, sides, {10, 10}, {50, 70}, 4, Constraint::FixedColumnCount, 0, {0, 70}},
        {"space X fixed", Fit::Expand::space, Fit::Axis::X, Fit::RatioMode::Fixed, 1, {1000, 500}, none, {3, 4}, {300, 300}, 3, Constraint::FixedColumnCount, 0, {25, 25}},
        {"space X clamped", Fit::Expand::space, Fit::Axis::X, Fit::RatioMode::Free, 1, {1000, 500}, none, {3, 4}, {100, 100}, 3, Constraint::FixedColumnCount, 0, {50, 4}},
        {"space Y", Fit::Expand::space, Fit::Axis::Y, Fit::RatioMode::Free, 1, {1000, 500}, none, {3, 4}, {100, 100}, 3, Constraint::FixedColumnCount, 0, {3, 50}},
        {"space Both", Fit::Expand::space, Fit::Axis::Both, Fit::RatioMode::Free, 2, {1000, 500}, none, {3, 4}, {300, 140}, 3, Constraint::FixedColumnCount, 0, {50, 40}},
        {"space overfull", Fit::Expand::space, Fit::Axis::X, Fit::RatioMode::Free, 1, {500, 500}, none, {3, 4}, {300, 100}, 3, Constraint::FixedColumnCount, 0, {0, 4}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::test::Harness h;
        auto* object = engine::GameObject::Create("Grid");
        auto* rect = engine::RectTransform::Of(object);
        rect->SetSizeDelta(c.size);
        for (int i = 0; i < c.children; ++i)
            engine::RectTransform::Of(engine::GameObject::Create("Cell", object));
        auto* grid = object->AddComponent<engine::GridLayoutGroup>();
        grid->SetPadding(c.padding);
        grid->SetSpacing(c.spacing);
        grid->SetCellSize(c.cell);
        grid->SetConstraint(c.constraint);
        grid->SetConstraintCount(c.n);
        // Added after the grid, so that the component finds it when it caches it. The fields are
        // set before the step, in which the fit is made.
        auto* fit = object->AddComponent<Fit>();
        fit->type = c.type;
        fit->expand = c.axis;
        fit->ratioMode = c.ratio;
        fit->cellRatio = c.cellRatio;
        h.Step();
        // Reads only the value that the type adjusts. For spacing, three cells of 300 in 500 leave
        // no room and give 0, while three of 100 in 1000 leave 700 and still give only 50, so the
        // spacing has an upper limit too.
        const glm::vec2 got = c.type == Fit::Expand::cell ? grid->CellSize() : grid->Spacing();
        EXPECT_FLOAT_EQ(got.x, c.want.x);
        EXPECT_FLOAT_EQ(got.y, c.want.y);
    }
}

TEST(AdjustGridLayoutCellSize, FitsAgainWhenItsRectangleChangesSizeAndDoesNothingWithoutAGrid) {
    engine::test::Harness h;
    auto* object = engine::GameObject::Create("Grid");
    auto* rect = engine::RectTransform::Of(object);
    rect->SetSizeDelta({600, 100});
    auto* bare = object->AddComponent<AdjustGridLayoutCellSize>();
    h.Step();
    // The component has already looked for a grid and found none, so this one keeps its cell size
    // until Refresh looks again and fits it: 600 / 4 = 150.
    auto* grid = object->AddComponent<engine::GridLayoutGroup>();
    grid->SetConstraintCount(4);
    EXPECT_EQ(grid->CellSize(), glm::vec2(100, 100)) << "the grid came after the cache";
    bare->Refresh();
    EXPECT_FLOAT_EQ(grid->CellSize().x, 150.0f);
    rect->SetSizeDelta({800, 100});
    // No Refresh this time: the step alone picks up the new width, 800 / 4 = 200.
    h.Step();
    EXPECT_FLOAT_EQ(grid->CellSize().x, 200.0f);
}
