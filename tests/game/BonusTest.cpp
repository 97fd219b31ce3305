#include "Links.h"

#include "Src/Packages/Scripts/BonusModule.h"
#include "Src/Packages/Scripts/ExcludeBonus.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Player/Character.h"

#include "Zelmark/Scripts/HVBootstrapper.h"

#include "engine/core/SceneLoader.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Holvane;
using game_test::Links;
using States = Game::States;

namespace {

// The game scene with its five bonuses, in list order BLACK_HOLE, LASER_LINK, LIGHTNING,
// METEOR, SPIKE_BALL; LASER_LINK alone does not use the extra button.
struct BonusScene {
    engine::test::Harness h;
    Game* game = nullptr;

    void Start(int level = 3) {
        h.Prefs().SetInt("LEVEL1", level);
        Load();
    }
    // A fresh run over the same device preferences.
    void Load() {
        Zelmark::HVBootstrapper::ExecuteHVManager();
        ASSERT_TRUE(engine::SceneLoader::Load("Scenes/Game"));
        h.Step(2);
        game = Links::Game();
        ASSERT_NE(game, nullptr);
        ASSERT_NE(BonusModule::Instance(), nullptr);
    }
    void Set(States state) {
        game->SetState(state);
        h.Step();
    }
    Bonus* Find(const std::string& key) const {
        for (const auto& b : BonusModule::Instance()->bonuses())
            if (b->key == key) return b.Get();
        return nullptr;
    }
    int Rounds(const std::string& key) const { return Find(key)->persistence(); }
    bool ExtraShown() const {
        Character* c = game->player()->character.Get();
        return c && c->ActionExtra && c->ActionExtra->ActiveSelf();
    }
    void Exclude(std::vector<std::string> keys) {
        game->map()->GetGameObject()->AddComponent<ExcludeBonus>()->bonuses = std::move(keys);
        BonusModule::Reset();
    }
    static std::vector<std::string> Keys(const std::vector<Bonus*>& bonuses) {
        std::vector<std::string> keys;
        for (const Bonus* b : bonuses)
            keys.push_back(b->key);
        return keys;
    }
};

struct Bonuses : ::testing::Test, BonusScene {};

} // namespace

TEST_F(Bonuses, TheModuleHoldsOneInstanceOfEachBonusUnderTheGameObject) {
    Start();
    const auto& bonuses = BonusModule::Instance()->bonuses();
    ASSERT_EQ(bonuses.size(), 5u);
    EXPECT_EQ(Keys(BonusModule::GetInactiveBonuses()),
              (std::vector<std::string>{"BLACK_HOLE", "LASER_LINK", "LIGHTNING", "METEOR", "SPIKE_BALL"}));
    for (const auto& b : bonuses) {
        EXPECT_EQ(b->GetGameObject()->GetTransform()->Parent(), game->GetGameObject()->GetTransform());
        EXPECT_EQ(b->persistence(), 0);
        EXPECT_TRUE(b->sprite) << b->key;
    }
    EXPECT_TRUE(BonusModule::GetActiveBonuses().empty());
}

TEST_F(Bonuses, ASecondModuleRemovesItselfAndKeepsTheFirst) {
    Start();
    BonusModule* first = BonusModule::Instance();
    auto* other = engine::GameObject::Create("Other");
    other->AddComponent<BonusModule>();
    h.Step();
    EXPECT_EQ(BonusModule::Instance(), first);
    EXPECT_EQ(other->GetComponent<BonusModule>(), nullptr);
    EXPECT_NE(h.Find("Other"), nullptr) << "its object stays";
}

TEST_F(Bonuses, TimedBonusIsOnForItsRoundsAndEachWinOrLoseTakesOne) {
    Start();
    BonusModule::UnlockBonus("METEOR", 2);
    EXPECT_TRUE(BonusModule::IsBonusActive("METEOR"));
    EXPECT_FALSE(ExtraShown()) << "switched on only when play starts";

    Set(States::Playing);
    EXPECT_TRUE(ExtraShown());
    Set(States::Home); // Back: neither a win nor a loss
    EXPECT_EQ(Rounds("METEOR"), 2);
    Set(States::Playing);
    Set(States::Win);
    EXPECT_EQ(Rounds("METEOR"), 1);
    EXPECT_TRUE(ExtraShown()) << "stays on through the result screens";
    Set(States::Home);
    Set(States::Playing);
    EXPECT_TRUE(ExtraShown());
    Set(States::Lose);
    EXPECT_EQ(Rounds("METEOR"), 0);
    EXPECT_FALSE(BonusModule::IsBonusActive("METEOR"));
    Set(States::Win); // skipped from the lose screen
    EXPECT_EQ(Rounds("METEOR"), 0) << "never below 0";
    Set(States::Home);
    EXPECT_EQ(Keys(BonusModule::GetInactiveBonuses()).size(), 5u);
    Set(States::Playing);
    EXPECT_FALSE(ExtraShown()) << "the next play switches it off";
}

TEST_F(Bonuses, LoseThenSkipToWinTakesTwoRounds) {
    Start();
    BonusModule::UnlockBonus("LIGHTNING", 3);
    Set(States::Playing);
    Set(States::Lose);
    Set(States::Win);
    EXPECT_EQ(Rounds("LIGHTNING"), 1);
}

TEST_F(Bonuses, AllAreSwitchedOffBeforeAnyIsSwitchedOn) {
    // SPIKE_BALL comes after METEOR in the list: were each switched off just before its own
    // turn, it would hide the button that METEOR has just shown.
    Start();
    BonusModule::UnlockBonus("METEOR", 1);
    Set(States::Playing);
    EXPECT_TRUE(ExtraShown());
}

TEST_F(Bonuses, TheButtonlessBonusShowsNoExtraButton) {
    Start();
    BonusModule::UnlockBonus("LASER_LINK", 1);
    Set(States::Playing);
    EXPECT_FALSE(ExtraShown());
    EXPECT_EQ(Keys(BonusModule::GetActiveBonuses()), std::vector<std::string>{"LASER_LINK"});
}

TEST_F(Bonuses, PermanentUnlockIsStoredWithoutSuffixNeverCountsDownAndSurvivesARestart) {
    Start();
    BonusModule::UnlockBonus("SPIKE_BALL", BonusModule::FULLY_UNLOCK);
    BonusModule::UnlockBonus("METEOR", 2);
    EXPECT_EQ(h.Prefs().GetInt("BONUSSPIKE_BALL", 0), -1);
    EXPECT_FALSE(h.Prefs().HasKey("BONUSSPIKE_BALL1"));
    EXPECT_FALSE(h.Prefs().HasKey("BONUSMETEOR")) << "a timed unlock lives in memory only";
    for (States s : {States::Playing, States::Win, States::Home, States::Playing, States::Lose})
        Set(s);
    EXPECT_EQ(Rounds("SPIKE_BALL"), -1);
    EXPECT_EQ(Keys(BonusModule::GetInactiveBonuses()),
              (std::vector<std::string>{"BLACK_HOLE", "LASER_LINK", "LIGHTNING", "METEOR"}));

    BonusModule::UnlockBonus("LIGHTNING", 2);
    Load();
    EXPECT_EQ(Rounds("SPIKE_BALL"), -1);
    EXPECT_EQ(Rounds("LIGHTNING"), 0);
    Set(States::Playing);
    EXPECT_TRUE(ExtraShown());
}

TEST_F(Bonuses, StoredValuesOtherThanPermanentAreIgnored) {
    h.Prefs().SetInt("BONUSMETEOR", 3);
    h.Prefs().SetString("BONUSLIGHTNING", "-1");
    Start();
    EXPECT_EQ(Rounds("METEOR"), 0);
    EXPECT_EQ(Rounds("LIGHTNING"), 0);
}

TEST_F(Bonuses, UnknownKeysChangeNothing) {
    Start();
    BonusModule::UnlockBonus("meteor", 2); // keys are case-sensitive
    BonusModule::UnlockBonus("NOPE", BonusModule::FULLY_UNLOCK);
    EXPECT_TRUE(BonusModule::GetActiveBonuses().empty());
    EXPECT_FALSE(BonusModule::IsBonusActive("NOPE"));
    EXPECT_EQ(h.Prefs().GetInt("BONUSNOPE", 0), -1) << "the permanent flag is still written";
}

TEST_F(Bonuses, AnExcludedBonusIsNeitherListedNorSwitchedOnButStillCountsDown) {
    Start();
    BonusModule::UnlockBonus("METEOR", 2);
    Exclude({"METEOR", "LIGHTNING"});
    EXPECT_FALSE(BonusModule::IsBonusActive("METEOR"));
    EXPECT_TRUE(BonusModule::GetActiveBonuses().empty());
    EXPECT_EQ(Keys(BonusModule::GetInactiveBonuses()),
              (std::vector<std::string>{"BLACK_HOLE", "LASER_LINK", "SPIKE_BALL"}));
    Set(States::Playing);
    EXPECT_FALSE(ExtraShown());
    Set(States::Win);
    EXPECT_EQ(Rounds("METEOR"), 1);

    Set(States::Home); // the next map has no exclusions
    BonusModule::Reset();
    EXPECT_TRUE(BonusModule::IsBonusActive("METEOR"));
    Set(States::Playing);
    EXPECT_TRUE(ExtraShown());
}
