/*
 * Exercises the buttons on the player's controller that release powers on the enemy held by the
 * laser. One half puts buttons on bare objects and sends them pointer events, comparing an enemy
 * whose interaction forbids the power with an enemy that holds no interaction. The other half runs
 * a real map with eight controllers in turn, driven by a table of power kinds and a table of
 * controllers, and reaches the powers through screen touches and keys. Controller, target and
 * enemy depend on each other in that order: build the controller first, then take an enemy with
 * the laser, then press.
 */
#include "PropsFixture.h"

#include "Src/Scripts/AllyIA.h"
#include "Src/Scripts/BAlly.h"
#include "Src/Scripts/BAlly2.h"
#include "Src/Scripts/BExplodeHEad.h"
#include "Src/Scripts/BExplosionHead.h"
#include "Src/Scripts/BGenkidama.h"
#include "Src/Scripts/BPause.h"
#include "Src/Scripts/BPulse2.h"
#include "Src/Scripts/InteractionController.h"
#include "Src/Scripts/Menus/BActions/AttractAction.h"
#include "Src/Scripts/Menus/BActions/BAction5.h"
#include "Src/Scripts/Menus/BActions/CustomButton.h"
#include "Src/Scripts/Menus/BActions/RepulseAction.h"
#include "Src/Scripts/Player/Character.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/SpinnerAction.h"

#include "engine/animation/animator/Animator.h"
#include "engine/animation/tween/Tweens.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"

#include <functional>
#include <map>
#include <set>

using namespace Holvane;
using props_test::YARD;

namespace {

// An interaction the enemy holds, allowing the actions of its mask.
struct Held : engine::Component, IInteractable {
    // With 0 no flag can match, so AllowedAction refuses whatever it is asked; the spinner test
    // relies on that.
    int mask = 0;
    InteractableTypes Type() const override { return InteractableTypes::Basic; }
    bool AllowedAction(PlayerActions action) const override { return HasAnyFlag(action, mask); }
    void OnInteract(Enemy*) override {}
    void OnSelect() override {}
    void OnDeselect() override {}
};

// 15 is binary 1111, so the four lowest action flags are allowed and any higher one is refused.
// The tests hold it up as the mask under which a power must not be released.
constexpr int ALL_BUT_INTERACT = 15;

// Buttons are made one at a time on plain objects here, so a test decides exactly which enemy is
// held and what its interaction allows. The player and its animator are looked up again on every
// call and not cached.
struct PowerButtonsFixture : props_test::PropsFixture {
    Enemy* enemy = nullptr;

    // Playing on the landed first step, with the map's own enemy too far off to land a hit.
    void SetUp() override {
        // The base set-up has to come first, since the lines after it use the game and the map's
        // first step.
        props_test::PropsFixture::SetUp();
        game->SetState(Game::States::Playing);
        game->map()->steps[0]->enemies[0]->GetTransform()->SetPosition(YARD + glm::vec3(10, 0, 10));
        // Gives the landing time to finish; the assertion below then proves that the wait did not
        // end the game.
        h.StepSeconds(2.2);
        Quiet();
        ASSERT_EQ(game->state(), Game::States::Playing);
    }
    Player* player() const { return h.Find("Player")->GetComponent<Player>(); }
    engine::Animator* pad() const { return player()->character->animator(); }
    engine::GameObject* MapChild(const char* name) const {
        return game->map()->GetGameObject()->FindChild(name);
    }
    // A fresh enemy of the step in play under the laser's hand, holding an interaction that
    // allows `mask` (none held when negative).
    void Take(int mask = -1, glm::vec3 at = YARD) {
        // Spawning is not enough for the powers to work: the enemy is also put under the map,
        // given the step in play and made the laser's target, replacing whatever an earlier call
        // left there.
        enemy = Spawn(at);
        enemy->GetTransform()->SetParent(game->map()->GetTransform(), true);
        enemy->hisStep = game->map()->currentStep();
        player()->LoseTarget();
        player()->SetTarget(enemy);
        // A negative mask stops here, so the enemy gets no interaction from the test. That differs
        // from a mask of 0, which adds an interaction that refuses everything.
        if (mask < 0) return;
        auto* held = enemy->GetGameObject()->AddComponent<Held>();
        held->mask = mask;
        enemy->interactionController->SetLastInteraction(held);
    }
    template <class T> T* Make() { return engine::GameObject::Create("PowerButton")->AddComponent<T>(); }
    // Sends the down and the up within one frame, so a caller can check the result without the
    // animator having run in between.
    static void Press(BAction* b) {
        engine::PointerEventData d;
        b->OnPointerDown(d);
        b->OnPointerUp(d);
    }
    // The handlers on a CustomButton are expected to act on the down alone, so no up is sent.
    static void Click(CustomButton* b) {
        engine::PointerEventData d;
        b->OnPointerDown(d);
    }
};

} // namespace

// Runs every button twice, first refused and then allowed. The press must play both times, while
// the power must show only the second time.
TEST_F(PowerButtonsFixture, EachPowerButtonReleasesItsPowerOnlyWhenInteractIsAllowedAndAlwaysPlaysItsPress) {
    struct Case {
        const char* name;
        std::function<BAction*()> make;
        const char* trigger;
        std::function<bool(Enemy*)> released;
    };
    // These two predicates read the enemy through a plain pointer, so they have to run straight
    // after the press, before a frame can remove an enemy that was replaced.
    auto headSwells = [](Enemy* e) { return engine::Tweens::IsTweening(e->Head->GetTransform()); };
    auto replaced = [](Enemy* e) { return !e->GetGameObject()->ActiveSelf(); };
    // Each row pairs a button with the trigger it must set and a visible sign that its power
    // began. BExplodeHEad and BExplosionHead share one sign and differ in their trigger.
    const std::vector<Case> cases{
        {"BGenkidama", [&] { return Make<BGenkidama>(); }, "PressAction2",
         [&](Enemy*) { return MapChild("Genkidama") != nullptr; }},
        {"BAlly", [&] { return Make<BAlly>(); }, "PressAction3", replaced},
        {"BAlly2", [&] { return Make<BAlly2>(); }, "PressAction4", replaced},
        {"BExplodeHEad", [&] { return Make<BExplodeHEad>(); }, "PressAction3", headSwells},
        {"BExplosionHead", [&] { return Make<BExplosionHead>(); }, "PressAction5", headSwells},
        {"BPause", [&] { return Make<BPause>(); }, "PressAction4", [](Enemy* e) { return !e->CanMove(); }},
        {"BPulse2", [&] { return Make<BPulse2>(); }, "PressAction6",
         [&](Enemy*) { return MapChild("Pulse") != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BAction* button = c.make();
        // One frame lets the new button start before it is pressed.
        h.Step();
        for (const int mask : {ALL_BUT_INTERACT, -1}) {
            Take(mask);
            // Cleared first, so that the true read below comes from this press and not from one
            // left over by the previous round.
            pad()->ResetTrigger(c.trigger);
            Press(button);
            EXPECT_TRUE(pad()->GetBool(c.trigger));
            // With mask 15 the right side is false, so the power must not have begun; with -1 it
            // is true, so it must have.
            EXPECT_EQ(c.released(enemy), mask < 0) << "mask " << mask;
            h.StepSeconds(1.2); // whatever the power does plays out
            // Leftovers must go at once: a remaining Pulse would make the next refused round find
            // one and look like a release.
            for (const char* left : {"Genkidama", "Pulse"})
                if (engine::GameObject* o = MapChild(left)) engine::Object::DestroyImmediate(o);
            // Allies hunt enemies of the step in play, so one left alive could end the enemy that
            // the next round takes.
            for (AllyIA* ally : game->map()->GetComponentsInChildren<AllyIA>())
                engine::Object::DestroyImmediate(ally->GetGameObject());
        }
        engine::Object::Destroy(button->GetGameObject());
    }
}

// Covers the case of no target at all, where the press still has to play but nothing may appear
// under the map.
TEST_F(PowerButtonsFixture, APowerButtonWithoutAControlledEnemyOnlyPlaysItsPress) {
    auto* button = Make<BPulse2>();
    h.Step();
    player()->LoseTarget();
    Press(button);
    EXPECT_TRUE(pad()->GetBool("PressAction6"));
    EXPECT_EQ(MapChild("Pulse"), nullptr);
}

// Walks the one-second limit through its cases: too soon, exactly on the limit, one frame past it,
// and long past it but with no enemy.
TEST_F(PowerButtonsFixture, TheSpinnerSpinsAtMostOnceASecondAndAsksNoPermission) {
    auto* click = Make<CustomButton>();
    auto* spinner = click->GetGameObject()->AddComponent<SpinnerAction>();
    // The button has to be set before the frame below, because the subscription made at the start
    // uses it.
    spinner->_button = click;
    h.Step(); // it subscribes when it starts
    Take(0);  // an interaction that allows nothing
    engine::GameObject* blade = enemy->_swords[0].Get();
    Click(click);
    EXPECT_TRUE(blade->ActiveSelf());
    EXPECT_TRUE(pad()->GetBool("PressAction4"));
    // _time holds the game time of the last spin, and the limit is measured from it.
    EXPECT_FLOAT_EQ(spinner->_time, engine::Time::GameTime());
    h.StepSeconds(0.5);
    const float first = spinner->_time;
    Click(click);
    EXPECT_FLOAT_EQ(spinner->_time, first) << "within a second";
    // Starting a spin sets the blades' scale to zero, so a scale other than zero shows that the
    // second click did not start another.
    EXPECT_NE(blade->GetTransform()->LocalScale(), glm::vec3(0.0f)) << "its blades were not popped again";

    Take(-1, YARD + glm::vec3(6, 0, 0)); // out of the first one's blades
    // Moves the last spin back to exactly one second ago. The click below must be refused, so the
    // limit is a strict comparison; one frame later the elapsed time is just over a second and the
    // click passes.
    spinner->_time = engine::Time::GameTime() - 1.0f;
    const float exactly = spinner->_time;
    Click(click);
    EXPECT_FLOAT_EQ(spinner->_time, exactly) << "one second exactly is not enough";
    h.Step();
    Click(click);
    EXPECT_TRUE(enemy->_swords[0]->ActiveSelf());

    player()->LoseTarget();
    // 1.1 seconds puts the limit behind, which leaves the missing enemy as the only reason for the
    // click to be refused.
    h.StepSeconds(1.1);
    const float before = spinner->_time;
    Click(click);
    EXPECT_FLOAT_EQ(spinner->_time, before) << "no enemy, no spin";
}

TEST_F(PowerButtonsFixture, TheAttractAndRepulseHandlersPlayTheirPressThenCastThroughThePlayer) {
    struct Case {
        const char* trigger;
        const char* made;
        bool attract;
    };
    // Both handlers go through the same sequence: the first enemy's interaction refuses the cast,
    // the second enemy has none and the cast succeeds. The trigger is read after the refused
    // click, which proves that the press plays without the power.
    for (const Case c : {Case{"PressAction6", "Attract", true}, Case{"PressAction5", "Pulse", false}}) {
        SCOPED_TRACE(c.made);
        auto* click = Make<CustomButton>();
        if (c.attract)
            click->GetGameObject()->AddComponent<AttractAction>()->button = click;
        else
            click->GetGameObject()->AddComponent<RepulseAction>()->button = click;
        h.Step();
        Take(ALL_BUT_INTERACT);
        Click(click);
        EXPECT_TRUE(pad()->GetBool(c.trigger));
        EXPECT_EQ(MapChild(c.made), nullptr) << "refused by the held interaction";
        Take();
        Click(click);
        EXPECT_NE(MapChild(c.made), nullptr);
        engine::Object::DestroyImmediate(MapChild(c.made));
        engine::Object::Destroy(click->GetGameObject());
    }
}

namespace {

// What a power button is on a controller: the slot it takes, the press it plays, its desktop key,
// whether a template carries it, and whether its power has begun on the enemy that it was used on.
struct PowerKind {
    // Names the cap under Body/Buttons and also the chip under KeyChips, so both parts of a
    // controller must use the same slot names.
    const char* slot;
    // Serves as the animator's state name too: after a use, the current state is compared with
    // this text.
    const char* trigger;
    engine::Key key;
    const char* letter;
    std::function<bool(const engine::GameObject*)> carried;
    // The enemy may be null, because a power can have removed it by the time this is asked;
    // entries that read the enemy test for that first.
    std::function<bool(Map*, Enemy*)> began;
};

// Searches the whole controller below the given object, so it does not matter which child holds
// the component.
template <class T> bool Carries(const engine::GameObject* pad) {
    return pad->GetComponentInChildren<T>() != nullptr;
}

// A free function, because the table below is static and its entries have no fixture to ask.
engine::GameObject* MapChildNamed(Map* map, const char* name) {
    return map->GetGameObject()->FindChild(name);
}

// Built on the first call and shared afterwards, keyed by the names that the controller table
// uses. Kinds may share a slot or a key, as BAlly and BAlly2 share Y, as long as no controller
// lists both; the slot and key checks count on that.
const std::map<std::string, PowerKind>& Kinds() {
    static const std::map<std::string, PowerKind> kinds{
        {"BGenkidama",
         {"Power2", "PressAction2", engine::Key::G, "G", Carries<BGenkidama>,
          [](Map* m, Enemy*) { return MapChildNamed(m, "Genkidama") != nullptr; }}},
        {"BAlly",
         {"Power3", "PressAction3", engine::Key::Y, "Y", Carries<BAlly>,
          [](Map* m, Enemy*) { return !m->GetComponentsInChildren<AllyIA>().empty(); }}},
        {"BAlly2",
         {"Power4", "PressAction4", engine::Key::Y, "Y", Carries<BAlly2>,
          [](Map* m, Enemy*) { return !m->GetComponentsInChildren<AllyIA>().empty(); }}},
        {"BExplodeHEad",
         {"Power3", "PressAction3", engine::Key::H, "H", Carries<BExplodeHEad>,
          [](Map*, Enemy* e) { return e && engine::Tweens::IsTweening(e->Head->GetTransform()); }}},
        {"BExplosionHead",
         {"Action5", "PressAction5", engine::Key::H, "H", Carries<BExplosionHead>,
          [](Map*, Enemy* e) { return e && engine::Tweens::IsTweening(e->Head->GetTransform()); }}},
        {"BPause",
         {"Power4", "PressAction4", engine::Key::F, "F", Carries<BPause>,
          [](Map*, Enemy* e) { return e && !e->CanMove(); }}},
        {"BPulse2",
         {"Action6", "PressAction6", engine::Key::P, "P", Carries<BPulse2>,
          [](Map* m, Enemy*) { return MapChildNamed(m, "Pulse") != nullptr; }}},
        {"RepulseAction",
         {"Action5", "PressAction5", engine::Key::P, "P", Carries<RepulseAction>,
          [](Map* m, Enemy*) { return MapChildNamed(m, "Pulse") != nullptr; }}},
        {"AttractAction",
         {"Action6", "PressAction6", engine::Key::T, "T", Carries<AttractAction>,
          [](Map* m, Enemy*) { return MapChildNamed(m, "Attract") != nullptr; }}},
        {"BAction5",
         {"Action5", "PressAction5", engine::Key::M, "M", Carries<BAction5>,
          [](Map* m, Enemy*) { return MapChildNamed(m, "Meteor") != nullptr; }}},
        {"SpinnerAction",
         {"Power4", "PressAction4", engine::Key::R, "R", Carries<SpinnerAction>,
          [](Map*, Enemy* e) { return e && e->_swords[0]->ActiveSelf(); }}},
    };
    return kinds;
}

struct Pad {
    const char* name;
    int level; // the saved gamepad level that builds it; 0 for a special one
    // Keys into Kinds(); a name that is not there makes its at() throw.
    std::vector<std::string> powers;
};

// The regular controllers gain a power as they unlock and keep those before; each special one has its own
// set.
const std::vector<Pad> PADS{
    {"Gamepad1", 1, {}},
    {"Gamepad2", 2, {"BExplodeHEad", "BAction5"}},
    {"Gamepad3", 3, {"BExplodeHEad", "BAction5", "BPause"}},
    {"Gamepad4", 4, {"BExplodeHEad", "BAction5", "BPause", "BGenkidama"}},
    {"Special1", 0, {"BExplosionHead", "BPulse2"}},
    {"Special2", 0, {"BGenkidama", "BAlly", "AttractAction"}},
    {"Special3", 0, {"SpinnerAction", "RepulseAction"}},
    {"Special4", 0, {"BAlly2", "BExplosionHead", "BPulse2"}},
};

// A real map in play with a controller of the table, its laser on an enemy of the step in play.
// Level 3 lands on two enemies, so the one taken is never the last of its step.
struct PadsFixture : ::testing::Test {
    // Frames of 0.02 seconds, so fifty of them make one second of play.
    engine::test::Harness h{0.02};
    Game* game = nullptr;
    // A handle and not a plain pointer, since the power under test may destroy the enemy before
    // the checks ask for it.
    engine::Ref<Enemy> enemy;

    void SetUp() override {
        game = game_test::StartGameScene(h, {.level = 3});
        ASSERT_NE(game, nullptr);
    }
    Player* player() const { return h.Find("Player")->GetComponent<Player>(); }
    Character* pad() const { return player()->character.Get(); }

    void Build(const Pad& p) {
        // Must be saved before the return home below, as the regular controller is made again
        // there from the saved level.
        if (p.level > 0) game_test::Links::Data()->SetGamepadLevel(p.level);
        // Back home from play: the map is made again, and the regular controller with it.
        game->SetState(Game::States::Playing);
        game->SetState(Game::States::Home);
        h.Step(2);
        // A special controller has no level of its own: it replaces the regular one that was just
        // made, and one more frame lets it start.
        if (p.level == 0) {
            const std::map<std::string, Player::CharacterTemplate> specials{{"Special1", player()->Special1},
                                                                            {"Special2", player()->Special2},
                                                                            {"Special3", player()->Special3},
                                                                            {"Special4", player()->Special4}};
            player()->ChangeCharacterSpecial(specials.at(p.name));
            h.Step();
        }
    }
    // Builds the controller, plays, and takes the first enemy of the landed step with the laser;
    // the step's other enemies stay asleep so that nothing ends the level meanwhile.
    void Take(const Pad& p) {
        // The assertions here leave only this helper, so a caller has to ask HasFatalFailure
        // before it goes on.
        Build(p);
        game->SetState(Game::States::Playing);
        h.StepSeconds(2.2);
        ASSERT_EQ(game->state(), Game::States::Playing);
        Step* step = game->map()->currentStep();
        ASSERT_TRUE(step && !step->enemies.empty());
        for (auto& e : step->enemies)
            if (e && e->aiEnemy()) e->aiEnemy()->SetEnabled(false);
        enemy = step->enemies.front();
        // Aims the controller at the enemy and not the other way round, preferring its look point
        // when it has one; the frame after that lets the laser find its target.
        pad()->GetTransform()->LookAt(enemy->lookPoint ? enemy->lookPoint->Position()
                                                       : enemy->GetTransform()->Position());
        h.Step();
        ASSERT_EQ(player()->Target(), enemy.Get());
        player()->SetLookAtTarget();
        h.Step();
    }
    engine::GameObject* Slot(const char* slot) const {
        return pad()->GetGameObject()->FindChild(std::string("Body/Buttons/") + slot);
    }
    // A finger down and up on the middle of a slot's touch area, seen through the controller's camera.
    void Tap(const char* slot) {
        // The touch point is projected with the controller's own camera, so the press passes
        // through the same screen position that a player would touch.
        engine::Camera* eye = pad()->GetComponentInChildren<engine::Camera>();
        engine::GameObject* touch = Slot(slot)->FindChild("Touch");
        ASSERT_NE(touch, nullptr) << slot;
        const glm::vec3 p = eye->WorldToScreenPoint(touch->GetTransform()->Position());
        engine::Input::PointerDown(5, {p.x, p.y});
        // The frame between down and up is where the press is noticed. The up gets no frame here,
        // so the caller's checks see the controller as it is just after the press.
        h.Step();
        engine::Input::PointerUp(5, {p.x, p.y});
    }
    // Keyboard counterpart of Tap, with the same single frame between down and up.
    void Key(engine::Key key) {
        engine::Input::KeyDown(key);
        h.Step();
        engine::Input::KeyUp(key);
    }
    // Uses each power of each controller on a fresh enemy, the way `use` presses it.
    void UseEveryPower(const std::function<void(const PowerKind&)>& use) {
        // The table comes to 19 uses: 2, 3 and 4 for the regular controllers, none for Gamepad1,
        // and 2, 3, 2 and 3 for the special ones. Each use rebuilds the map, so nothing carries
        // over from one power to the next.
        for (const Pad& p : PADS)
            for (const std::string& kind : p.powers) {
                SCOPED_TRACE(std::string(p.name) + " " + kind);
                const PowerKind& k = Kinds().at(kind);
                Take(p);
                if (HasFatalFailure()) return;
                use(k);
                EXPECT_EQ(pad()->animator()->CurrentState(), k.trigger);
                EXPECT_TRUE(k.began(game->map(), enemy.Get()));
                // Lets the release be processed before the next controller is built.
                h.Step();
            }
    }
};

} // namespace

TEST_F(PadsFixture, EachControllerCarriesItsPowerButtonsInShownSlotsWithTheirKeysOnChips) {
    for (const Pad& p : PADS) {
        SCOPED_TRACE(p.name);
        Build(p);
        engine::GameObject* o = pad()->GetGameObject();
        std::set<std::string> slots;
        for (const auto& [kind, k] : Kinds()) {
            const bool listed = std::find(p.powers.begin(), p.powers.end(), kind) != p.powers.end();
            // Tested both ways: a listed power must be present and an unlisted one absent, so a
            // controller carrying one power too many fails as well.
            EXPECT_EQ(k.carried(o), listed) << kind;
            if (!listed) continue;
            slots.insert(k.slot);
            engine::GameObject* chip = o->FindChild(std::string("KeyChips/") + k.slot + "/Key");
            ASSERT_NE(chip, nullptr) << kind;
            EXPECT_EQ(chip->GetComponent<engine::Text>()->GetText(), k.letter) << kind;
            // On screen the chip stands over its own cap: above it, and nearer to it than to any
            // other cap.
            engine::Camera* eye = pad()->GetComponentInChildren<engine::Camera>();
            const glm::vec3 at = eye->WorldToScreenPoint(chip->GetTransform()->Position());
            const glm::vec3 cap = eye->WorldToScreenPoint(Slot(k.slot)->GetTransform()->Position());
            EXPECT_GT(at.y, cap.y) << kind;
            // Slots are compared as std::string, since comparing two const char pointers would
            // compare addresses and not text. The distance leaves out the third screen coordinate,
            // so depth does not count.
            for (const auto& [other, o] : Kinds())
                if (o.slot != std::string(k.slot) &&
                    std::find(p.powers.begin(), p.powers.end(), other) != p.powers.end()) {
                    const glm::vec3 there = eye->WorldToScreenPoint(Slot(o.slot)->GetTransform()->Position());
                    const auto flat = [](glm::vec3 a, glm::vec3 b) {
                        return glm::distance(glm::vec2(a), glm::vec2(b));
                    };
                    EXPECT_LT(flat(at, cap), flat(at, there)) << kind << " nearer " << other;
                }
        }
        for (const char* slot : {"Power2", "Power3", "Power4", "Action5", "Action6"}) {
            ASSERT_NE(Slot(slot), nullptr) << slot;
            // A cap must be visible exactly when a listed power uses it. Special1 uses Action5 and
            // Action6, so its three Power slots have to be hidden; Gamepad1 hides all five.
            EXPECT_EQ(Slot(slot)->ActiveInHierarchy(), slots.contains(slot)) << slot;
        }
    }
}

// The extra button's chip on every body shape: with the button, over its cap on screen, and
// nearer to it than to any other cap shown.
TEST_F(PadsFixture, EachControllerShowsTheExtraKeyOnAChipOverItsCapWithTheButton) {
    for (const Pad& p : PADS) {
        SCOPED_TRACE(p.name);
        Build(p);
        engine::GameObject* chip = pad()->ActionExtra->FindChild("KeyChip/Chip");
        ASSERT_NE(chip, nullptr);
        EXPECT_EQ(chip->FindChild("Key")->GetComponent<engine::Text>()->GetText(), "E");
        // Checked before UseExtra(true), so the chip is known to follow the button and not to be
        // visible all along.
        EXPECT_FALSE(chip->ActiveInHierarchy()) << "hidden with the button";
        pad()->UseExtra(true);
        EXPECT_TRUE(chip->ActiveInHierarchy());
        engine::Camera* eye = pad()->GetComponentInChildren<engine::Camera>();
        const auto seen = [eye](engine::GameObject* o) {
            return glm::vec2(eye->WorldToScreenPoint(o->GetTransform()->Position()));
        };
        const glm::vec2 at = seen(chip);
        const glm::vec2 cap = seen(pad()->ButtonActionExtra.Get());
        EXPECT_GT(at.y, cap.y);
        for (const char* group : {"Body/Buttons", "Body/Arrows"}) {
            engine::Transform* caps = pad()->GetGameObject()->FindChild(group)->GetTransform();
            for (size_t i = 0; i < caps->ChildCount(); ++i) {
                engine::GameObject* other = caps->Child(i)->GetGameObject();
                // Hidden caps are skipped, as they cannot be mistaken for the chip's own.
                if (!other->ActiveInHierarchy()) continue;
                EXPECT_LT(glm::distance(at, cap), glm::distance(at, seen(other)))
                    << "nearer " << other->Name();
            }
        }
        // Nor does it sit on another button's chip.
        if (engine::GameObject* chips = pad()->GetGameObject()->FindChild("KeyChips")) {
            for (size_t i = 0; i < chips->GetTransform()->ChildCount(); ++i) {
                engine::GameObject* other = chips->GetTransform()->Child(i)->GetGameObject();
                // Here hidden chips count too: another chip has to be farther from this one than
                // this one is from its own cap.
                EXPECT_GT(glm::distance(at, seen(other)), glm::distance(at, cap)) << other->Name();
            }
        }
        pad()->UseExtra(false);
    }
}

// The touch route: the finger must land on the slot's touch area, so this also fails when a cap is
// misplaced for its camera.
TEST_F(PadsFixture, AFingerOnEachPowerCapReleasesItsPowerOnTheHeldEnemy) {
    UseEveryPower([this](const PowerKind& k) { Tap(k.slot); });
}

// The key route, through the same table and the same checks as the touch route.
TEST_F(PadsFixture, EachPowerKeyReleasesItsPowerOnTheHeldEnemy) {
    UseEveryPower([this](const PowerKind& k) { Key(k.key); });
}
