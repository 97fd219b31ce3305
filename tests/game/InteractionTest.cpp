/*
 * Drives enemies through selecting, carrying and switching in a stepped engine harness, then
 * checks the props, prompts, log and animator. The fixture builds a bare scene in code: enemies
 * with a selector, recording probes, and crates and switches made from templates. In each of its
 * tests physics steps let a selector pick what is in range, TryInteract acts on that selection,
 * and lastInteraction tells what the enemy still holds. That order matters, because a press
 * without a preceding step has no selection to act on. The final test loads a real level instead
 * and checks how its crate and switch are set up.
 */
#include "Links.h"

#include "Src/Scripts/ActivatorInteractable.h"
#include "Src/Scripts/Carriable.h"
#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/InteractionController.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Player/Character.h"

#include "Zelmark/Scripts/HVBootstrapper.h"

#include "engine/animation/constraints/LookAtConstraint.h"
#include "engine/core/SceneLoader.h"

#include "engine/animation/animator/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/Harness.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Holvane;

namespace {

// An interactable that records what its selectors and users do to it.
struct Probe : engine::Behaviour, IInteractable {
    // Points at the fixture's shared list, so entries from several probes land in one sequence and
    // their relative order can be compared. MakeProbe sets it before any step is run; the
    // callbacks dereference it without a check.
    std::vector<std::string>* calls = nullptr;
    InteractableTypes Type() const override { return InteractableTypes::Basic; }
    // Allows every action, so holding a probe would not mask an enemy's orders.
    bool AllowedAction(PlayerActions) const override { return true; }
    void OnInteract(Enemy*) override { calls->push_back(Name() + ":interact"); }
    void OnSelect() override { calls->push_back(Name() + ":select"); }
    void OnDeselect() override { calls->push_back(Name() + ":deselect"); }
};

struct InteractionFixture : ::testing::Test {
    engine::test::Harness h;
    std::vector<std::string> calls;
    // Members are initialised in declaration order, so the layer is looked up after the harness
    // has been built.
    const int interactable = engine::Layers::NameToLayer("Interactable");

    void SetUp() override {
        auto* floor = engine::GameObject::Create("Floor");
        floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
        // The box is 1 high and centred at -0.5, which puts its top face at y = 0, the height the
        // enemies stand at. It reaches 20 units each way in x and z, enough for every position
        // these tests use.
        floor->GetTransform()->SetPosition({0, -0.5f, 0});
    }

    // An enemy with its selector, its carry place above its head and the humanoid animator.
    Enemy* MakeEnemy(const std::string& name, glm::vec3 at) {
        auto* o = engine::GameObject::Create(name);
        o->GetTransform()->SetPosition(at);
        // Made as a child of the enemy, so a carried crate can follow it: with the enemy at (2.4,
        // 0, 0) and unrotated, the carry place is at (2.4, 2, 0.5).
        auto* carryPlace = engine::GameObject::Create("CarryPlace", o);
        carryPlace->GetTransform()->SetLocalPosition({0, 2, 0.5f});
        o->AddComponent<engine::Animator>()->SetControllerPath("Animations/Humanoid/Controller");
        auto* enemy = o->AddComponent<Enemy>();
        // No template is loaded for the enemy, so its references to the carry place and the
        // selector have to be wired by hand before the first step.
        enemy->carryPlace = carryPlace->GetTransform();
        enemy->interactionController = o->AddComponent<InteractionController>();
        return enemy;
    }
    static InteractionController* Selector(Enemy* e) { return e->interactionController.Get(); }
    // The layer is a parameter so that a test can also put a probe where the selector does not
    // look.
    Probe* MakeProbe(const std::string& name, glm::vec3 at, int layer) {
        auto* o = engine::GameObject::Create(name);
        o->SetLayer(layer);
        o->GetTransform()->SetPosition(at);
        o->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
        auto* p = o->AddComponent<Probe>();
        p->calls = &calls;
        return p;
    }
    // Returns the wanted component rather than the object, so a test can call the prop directly;
    // the position is overwritten after instantiation, whatever the template holds.
    template <class T> T* Place(const std::string& templatePath, glm::vec3 at) {
        engine::GameObject* o = h.Instantiate(templatePath);
        EXPECT_NE(o, nullptr) << templatePath;
        o->GetTransform()->SetPosition(at);
        return o->GetComponent<T>();
    }
    // What shows of the prompt: 1 when up, 0 when hidden.
    static float PromptScale(engine::Component* interactable) {
        // Reads the x scale of the panel alone. The tests let at least half a second pass before
        // reading it after a change, so a prompt that is still growing or shrinking is not
        // sampled.
        return interactable->GetGameObject()->FindChild("Prompt/Panel")->GetTransform()->LocalScale().x;
    }
    // The default of 3 steps is 0.06 s: enough for a selector to pick something up, but not meant
    // for waiting on prompts or clips.
    void Physics(int steps = 3) { h.StepSeconds(0.02 * steps); }
};

// Far is created before Near, and the expected result depends on that order: the query yields Far
// first although it is 1.3 away and Near only 0.3. Three steps run each time but a single select
// is recorded, which shows that an unchanged selection is not announced again.
TEST_F(InteractionFixture, EachPhysicsStepSelectsTheFirstInteractableOfTheQueryAndSwapsOnlyOnChange) {
    Enemy* e = MakeEnemy("E", {0, 0, 0});
    Probe* far = MakeProbe("Far", {1.3f, 0, 0}, interactable);
    auto* plain = engine::GameObject::Create("Plain"); // in range and on the layer, but no interactable
    plain->SetLayer(interactable);
    plain->AddComponent<engine::SphereCollider>();
    Probe* near = MakeProbe("Near", {0.3f, 0, 0}, interactable);
    MakeProbe("Elsewhere", {0.2f, 0, 0}, 0); // a layer the selector does not search
    Physics();
    EXPECT_EQ(calls, (std::vector<std::string>{"Far:select"})); // first found, not nearest
    EXPECT_EQ(Selector(e)->SelectedInteractable(), static_cast<IInteractable*>(far));

    // Out of range now, so Far must be told of its deselection before Near hears of its selection.
    // Plain was created before Near and is nearer still, yet it is passed over because it has no
    // interactable component.
    far->GetTransform()->SetPosition({5, 0, 0});
    Physics();
    EXPECT_EQ(calls, (std::vector<std::string>{"Far:select", "Far:deselect", "Near:select"}));
    EXPECT_EQ(Selector(e)->SelectedInteractable(), static_cast<IInteractable*>(near));

    engine::Object::Destroy(near->GetGameObject());
    Physics();
    EXPECT_EQ(calls.size(), 3u); // a selection whose object is gone is not told anything
    EXPECT_EQ(Selector(e)->SelectedInteractable(), nullptr);
}

TEST_F(InteractionFixture, CarryingHoldsTheCrateAtTheCarryPlaceAndTheNextInteractDropsItEvenBesideASwitch) {
    Enemy* e = MakeEnemy("E", {0, 0, 0});
    auto* crate = Place<Carriable>("Props/Crate", {0.8f, 0.3f, 0});
    // 3 units away is out of reach from the origin, so the first press can only mean the crate.
    auto* lever = Place<ActivatorInteractable>("Props/PushSwitch", {3, 0, 0});
    h.StepSeconds(0.5);
    EXPECT_EQ(PromptScale(crate), 1.0f);

    Selector(e)->TryInteract();
    EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Info, "INTERACT WITH: Crate (Carriable)"));
    EXPECT_TRUE(crate->IsCarried());
    EXPECT_EQ(crate->Carrier(), e);
    EXPECT_EQ(Selector(e)->lastInteraction(), static_cast<IInteractable*>(crate));
    // A kinematic body is not moved by gravity, so the crate stays where the carry code puts it.
    EXPECT_TRUE(crate->GetComponent<engine::Rigidbody>()->IsKinematic());
    // A disabled collider takes no part in physics queries, so the held crate cannot be found as a
    // candidate for selection.
    EXPECT_FALSE(crate->GetComponent<engine::BoxCollider>()->Enabled());
    EXPECT_TRUE(e->animator() ? e->animator()->GetBool("Carry")
                              : e->GetComponent<engine::Animator>()->GetBool("Carry"));

    e->GetTransform()->SetPosition({2.4f, 0, 0}); // walks up to the switch, crate in hands
    h.StepSeconds(0.5);
    // Compared exactly: the crate is put on the carry place itself rather than pulled towards it,
    // so no tolerance is needed.
    EXPECT_EQ(crate->GetTransform()->Position(), e->carryPlace->Position());
    EXPECT_EQ(Selector(e)->SelectedInteractable(), static_cast<IInteractable*>(lever));
    EXPECT_EQ(PromptScale(crate), 0.0f);

    // The pick-up has already logged an interact line, which would make the check for its absence
    // fail if it were left in the log.
    h.Log().Clear();
    Selector(e)->TryInteract();
    EXPECT_FALSE(h.Log().Contains("INTERACT WITH: ")); // the drop takes the whole press
    EXPECT_FALSE(lever->IsUsed());
    EXPECT_FALSE(crate->IsCarried());
    EXPECT_EQ(crate->Carrier(), nullptr);
    EXPECT_EQ(Selector(e)->lastInteraction(), nullptr);
    EXPECT_FALSE(crate->GetComponent<engine::Rigidbody>()->IsKinematic());
    EXPECT_TRUE(crate->GetComponent<engine::BoxCollider>()->Enabled());
    EXPECT_FALSE(e->GetComponent<engine::Animator>()->GetBool("Carry"));
    // Read before any further step, while the crate is still at its held height. The carry place
    // is 2 above the enemy and the floor's top is at 0, so there is room for the fall of more than
    // 1 that is expected after a second.
    const float heldAt = crate->GetTransform()->Position().y;
    h.StepSeconds(1.0);
    EXPECT_LT(crate->GetTransform()->Position().y, heldAt - 1.0f); // falls from where it was held
}

TEST_F(InteractionFixture, TheHeldInteractionMasksTheEnemysOrders) {
    struct Case {
        PlayerActions action;
        // Expected answers of IsActionAllowed while a crate is carried and while a switch is the
        // held interaction.
        bool carrying, switchHeld;
    };
    // Carrying rules out Scale and Attack, while a held switch leaves both open. None is refused
    // in either state, though it is allowed as long as nothing is held.
    const Case cases[] = {
        {PlayerActions::Move, true, true},     {PlayerActions::Jump, true, true},
        {PlayerActions::Scale, false, true},   {PlayerActions::Attack, false, true},
        {PlayerActions::Interact, true, true}, {PlayerActions::None, false, false},
    };
    Enemy* carrier = MakeEnemy("Carrier", {0, 0, 0});
    // 10 units from the carrier, so each enemy has just its own prop in reach, 0.6 away.
    Enemy* user = MakeEnemy("User", {10, 0, 0});
    Place<Carriable>("Props/Crate", {0.6f, 0.3f, 0});
    Place<ActivatorInteractable>("Props/PushSwitch", {10.6f, 0, 0});
    Physics();
    for (const Case& c : cases)
        EXPECT_TRUE(carrier->IsActionAllowed(c.action)) << static_cast<int>(c.action);
    // No step follows the two presses: the mask has to apply as soon as TryInteract returns.
    Selector(carrier)->TryInteract();
    Selector(user)->TryInteract();
    for (const Case& c : cases) {
        EXPECT_EQ(carrier->IsActionAllowed(c.action), c.carrying) << static_cast<int>(c.action);
        EXPECT_EQ(user->IsActionAllowed(c.action), c.switchHeld) << static_cast<int>(c.action);
    }
}

TEST_F(InteractionFixture, APushButtonRaisesOnUseEachTimeAndAToggleAlternatesFromOnUse) {
    std::vector<std::string> raised;
    auto* lamp = engine::GameObject::Create("Lamp");
    // Both kinds get the recording listeners; the persistent calls on the lamp are the one
    // difference, and they are what turns the switch into a toggle.
    auto wire = [&](ActivatorInteractable* s, bool toggle) {
        s->onUse.AddListener([&] { raised.push_back("use"); });
        s->onSwitch.AddListener([&] { raised.push_back("switch"); });
        if (toggle) {
            s->onUse.AddPersistent({lamp, "SetActive", true, {}});
            s->onSwitch.AddPersistent({lamp, "SetActive", false, {}});
        }
    };
    Enemy* e = MakeEnemy("E", {0, 0, 0});
    auto* button = Place<ActivatorInteractable>("Props/PushSwitch", {0.6f, 0, 0});
    // The selector searches this layer, so a template on another one would never be selected and
    // the presses below would do nothing.
    EXPECT_EQ(button->GetGameObject()->Layer(), interactable);
    wire(button, false); // a listener added in play does not make it a toggle
    Physics();
    for (int i = 0; i < 3; ++i) {
        Selector(e)->TryInteract();
        EXPECT_TRUE(e->GetComponent<engine::Animator>()->GetBool("Interact"));
        h.StepSeconds(0.6); // the lever's clip calls OnUse on its way
    }
    EXPECT_EQ(raised, (std::vector<std::string>{"use", "use", "use"}));
    EXPECT_TRUE(h.Log().Contains("INTERACT WITH: PushSwitch (ActivatorInteractable)"));

    raised.clear();
    // The toggle takes the same spot, so the button has to go first or the query could still
    // return it.
    engine::Object::Destroy(button->GetGameObject());
    auto* toggle = Place<ActivatorInteractable>("Props/PushSwitch", {0.6f, 0, 0});
    wire(toggle, true);
    Physics();
    std::vector<bool> lit;
    // Traced through: press 1 raises use and lights the lamp, press 2 raises switch and puts it
    // out, press 3 raises use and lights it again. The lamp is read after the wait because the
    // event comes from the clip, not from the press.
    for (int i = 0; i < 3; ++i) {
        Selector(e)->TryInteract();
        h.StepSeconds(0.6);
        lit.push_back(lamp->ActiveSelf());
    }
    EXPECT_EQ(raised, (std::vector<std::string>{"use", "switch", "use"}));
    EXPECT_EQ(lit, (std::vector<bool>{true, false, true}));
}

TEST_F(InteractionFixture, AOneUseSwitchWorksOnceLeavesTheLayerAndShowsNoPromptAgain) {
    int uses = 0;
    Enemy* e = MakeEnemy("E", {0, 0, 0});
    auto* lever = Place<ActivatorInteractable>("Props/PushSwitch", {0.6f, 0, 0});
    lever->isOneUse = true;
    lever->onUse.AddListener([&] { ++uses; });
    h.StepSeconds(0.5);
    EXPECT_EQ(PromptScale(lever), 1.0f);
    Selector(e)->TryInteract();
    h.StepSeconds(0.6);
    EXPECT_EQ(uses, 1);
    // Leaving the layer takes the switch out of the selector's query, which is why the selection
    // below is null although the enemy has not moved.
    EXPECT_EQ(lever->GetGameObject()->Layer(), engine::Layers::NameToLayer("Default"));
    EXPECT_EQ(PromptScale(lever), 0.0f);
    EXPECT_EQ(Selector(e)->SelectedInteractable(), nullptr);

    // Called directly, past the selector, to show that a spent switch itself refuses both the
    // prompt and another use, and does not rely on its layer alone.
    lever->OnSelect();
    lever->OnInteract(e);
    Selector(e)->TryInteract(); // a Basic held interaction is replaced by nothing found
    h.StepSeconds(0.6);
    EXPECT_EQ(uses, 1);
    EXPECT_EQ(PromptScale(lever), 0.0f);
    EXPECT_EQ(Selector(e)->lastInteraction(), nullptr);
}

// Each enemy has its own selection but the prompt belongs to the switch. The deselect from A hides
// it, and B, whose selection has not changed, sends no new select to bring it back.
TEST_F(InteractionFixture, TheFirstOfTwoEnemiesToLeaveASwitchHidesItsPromptForBoth) {
    Enemy* a = MakeEnemy("A", {-0.6f, 0, 0});
    Enemy* b = MakeEnemy("B", {0.6f, 0, 0});
    auto* lever = Place<ActivatorInteractable>("Props/PushSwitch", {0, 0, 0});
    h.StepSeconds(0.5);
    EXPECT_EQ(Selector(a)->SelectedInteractable(), static_cast<IInteractable*>(lever));
    EXPECT_EQ(Selector(b)->SelectedInteractable(), static_cast<IInteractable*>(lever));
    a->GetTransform()->SetPosition({-5, 0, 0});
    h.StepSeconds(0.5);
    EXPECT_EQ(Selector(b)->SelectedInteractable(), static_cast<IInteractable*>(lever));
    EXPECT_EQ(PromptScale(lever), 0.0f);
}

TEST_F(InteractionFixture, NothingInRangeLogsAnEmptyInteractAndGoneObjectsAreNeverRead) {
    Enemy* e = MakeEnemy("E", {0, 0, 0});
    Physics();
    Selector(e)->TryInteract();
    // With nothing selected the press is still logged, with no name after the colon, and leaves no
    // held interaction.
    EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Info, "INTERACT WITH: "));
    EXPECT_EQ(Selector(e)->lastInteraction(), nullptr);

    // A carrier destroyed mid-carry: the crate falls from where it was held.
    auto* crate = Place<Carriable>("Props/Crate", {0.6f, 0.3f, 0});
    Physics();
    Selector(e)->TryInteract();
    ASSERT_TRUE(crate->IsCarried());
    h.Step();
    engine::Object::Destroy(e->GetGameObject());
    h.StepSeconds(0.5);
    EXPECT_FALSE(crate->IsCarried());
    EXPECT_FALSE(crate->GetComponent<engine::Rigidbody>()->IsKinematic());
    EXPECT_TRUE(crate->GetComponent<engine::BoxCollider>()->Enabled());
    EXPECT_EQ(PromptScale(crate), 0.0f);

    // A held switch destroyed: the enemy holds nothing any more.
    Enemy* user = MakeEnemy("User", {0, 0, 5});
    auto* lever = Place<ActivatorInteractable>("Props/PushSwitch", {0.6f, 0, 5});
    Physics();
    Selector(user)->TryInteract();
    // Makes sure the switch really was held; otherwise the null after its destruction would prove
    // nothing.
    ASSERT_EQ(Selector(user)->lastInteraction(), static_cast<IInteractable*>(lever));
    engine::Object::Destroy(lever->GetGameObject());
    h.Step();
    EXPECT_EQ(Selector(user)->lastInteraction(), nullptr);
    EXPECT_TRUE(user->IsActionAllowed(PlayerActions::Attack));
}

// Level 6 teaches carrying and switches: a crate and a switch on its first step.
TEST(InteractionMapTest, TheCarryLevelsPropsSitOnItsFirstStepWithPromptsFacingTheController) {
    engine::test::Harness h;
    Game* game = game_test::StartGameScene(h, {.level = 6});
    ASSERT_NE(game, nullptr);
    engine::GameObject* step = game->map()->GetGameObject()->FindChild("Steps/Step0");
    ASSERT_NE(step, nullptr);
    const Character* controller = h.Find("Player")->GetComponent<Player>()->character.Get();
    // Both prompts must turn towards the character the player is using, so the constraint's first
    // source is compared with that character's transform.
    for (const char* prop : {"Crate/Prompt", "Switch/Prompt"}) {
        engine::GameObject* prompt = step->FindChild(prop);
        ASSERT_NE(prompt, nullptr) << prop;
        const auto* lookAt = prompt->GetComponent<engine::LookAtConstraint>();
        EXPECT_EQ(lookAt->GetSource(0).sourceTransform.Get(), controller->GetTransform()) << prop;
    }
    EXPECT_NE(step->FindChild("Crate")->GetComponent<Carriable>(), nullptr);
    EXPECT_EQ(step->FindChild("Switch")->Layer(), engine::Layers::NameToLayer("Interactable"));
}

} // namespace
