#include "PropsFixture.h"

#include "Src/Scripts/AllyIA.h"
#include "Src/Scripts/BAlly.h"
#include "Src/Scripts/BAlly2.h"
#include "Src/Scripts/BExplodeHEad.h"
#include "Src/Scripts/BExplosionHead.h"
#include "Src/Scripts/BGenkidama.h"
#include "Src/Scripts/BPause.h"
#include "Src/Scripts/BPulse2.h"
#include "Src/Scripts/Menus/BActions/AttractAction.h"
#include "Src/Scripts/Menus/BActions/CustomButton.h"
#include "Src/Scripts/Menus/BActions/RepulseAction.h"
#include "Src/Scripts/InteractionController.h"
#include "Src/Scripts/Player/Character.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/SpinnerAction.h"

#include "engine/animation/animator/Animator.h"
#include "engine/animation/tween/Tweens.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerEventData.h"

#include <functional>

using namespace Holvane;
using props_test::YARD;

namespace {

// An interaction the enemy holds, allowing the actions of its mask.
struct Held : engine::Component, IInteractable {
    int mask = 0;
    InteractableTypes Type() const override { return InteractableTypes::Basic; }
    bool AllowedAction(PlayerActions action) const override { return HasAnyFlag(action, mask); }
    void OnInteract(Enemy*) override {}
    void OnSelect() override {}
    void OnDeselect() override {}
};

constexpr int ALL_BUT_INTERACT = 15;

struct PowerButtonsFixture : props_test::PropsFixture {
    Enemy* enemy = nullptr;

    // Playing on the landed first step, with the map's own enemy too far off to land a hit.
    void SetUp() override {
        props_test::PropsFixture::SetUp();
        game->SetState(Game::States::Playing);
        game->map()->steps[0]->enemies[0]->GetTransform()->SetPosition(YARD + glm::vec3(10, 0, 10));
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
        enemy = Spawn(at);
        enemy->GetTransform()->SetParent(game->map()->GetTransform(), true);
        enemy->hisStep = game->map()->currentStep();
        player()->LoseTarget();
        player()->SetTarget(enemy);
        if (mask < 0) return;
        auto* held = enemy->GetGameObject()->AddComponent<Held>();
        held->mask = mask;
        enemy->interactionController->SetLastInteraction(held);
    }
    template <class T> T* Make() { return engine::GameObject::Create("PowerButton")->AddComponent<T>(); }
    static void Press(BAction* b) {
        engine::PointerEventData d;
        b->OnPointerDown(d);
        b->OnPointerUp(d);
    }
    static void Click(CustomButton* b) {
        engine::PointerEventData d;
        b->OnPointerDown(d);
    }
};

} // namespace

TEST_F(PowerButtonsFixture, EachPowerButtonReleasesItsPowerOnlyWhenInteractIsAllowedAndAlwaysPlaysItsPress) {
    struct Case {
        const char* name;
        std::function<BAction*()> make;
        const char* trigger;
        std::function<bool(Enemy*)> released;
    };
    auto headSwells = [](Enemy* e) { return engine::Tweens::IsTweening(e->Head->GetTransform()); };
    auto replaced = [](Enemy* e) { return !e->GetGameObject()->ActiveSelf(); };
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
        h.Step();
        for (const int mask : {ALL_BUT_INTERACT, -1}) {
            Take(mask);
            pad()->ResetTrigger(c.trigger);
            Press(button);
            EXPECT_TRUE(pad()->GetBool(c.trigger));
            EXPECT_EQ(c.released(enemy), mask < 0) << "mask " << mask;
            h.StepSeconds(1.2); // whatever the power does plays out
            for (const char* left : {"Genkidama", "Pulse"})
                if (engine::GameObject* o = MapChild(left)) engine::Object::DestroyImmediate(o);
            for (AllyIA* ally : game->map()->GetComponentsInChildren<AllyIA>())
                engine::Object::DestroyImmediate(ally->GetGameObject());
        }
        engine::Object::Destroy(button->GetGameObject());
    }
}

TEST_F(PowerButtonsFixture, APowerButtonWithoutAControlledEnemyOnlyPlaysItsPress) {
    auto* button = Make<BPulse2>();
    h.Step();
    player()->LoseTarget();
    Press(button);
    EXPECT_TRUE(pad()->GetBool("PressAction6"));
    EXPECT_EQ(MapChild("Pulse"), nullptr);
}

TEST_F(PowerButtonsFixture, TheSpinnerSpinsAtMostOnceASecondAndAsksNoPermission) {
    auto* click = Make<CustomButton>();
    auto* spinner = click->GetGameObject()->AddComponent<SpinnerAction>();
    spinner->_button = click;
    h.Step(); // it subscribes when it starts
    Take(0);  // an interaction that allows nothing
    engine::GameObject* blade = enemy->_swords[0].Get();
    Click(click);
    EXPECT_TRUE(blade->ActiveSelf());
    EXPECT_TRUE(pad()->GetBool("PressAction4"));
    EXPECT_FLOAT_EQ(spinner->_time, engine::Time::GameTime());
    h.StepSeconds(0.5);
    const float first = spinner->_time;
    Click(click);
    EXPECT_FLOAT_EQ(spinner->_time, first) << "within a second";
    EXPECT_NE(blade->GetTransform()->LocalScale(), glm::vec3(0.0f)) << "its blades were not popped again";

    Take(-1, YARD + glm::vec3(6, 0, 0)); // out of the first one's blades
    spinner->_time = engine::Time::GameTime() - 1.0f;
    const float exactly = spinner->_time;
    Click(click);
    EXPECT_FLOAT_EQ(spinner->_time, exactly) << "one second exactly is not enough";
    h.Step();
    Click(click);
    EXPECT_TRUE(enemy->_swords[0]->ActiveSelf());

    player()->LoseTarget();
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

// The special controllers carry the head-burst and pulse buttons; the regular ones keep the slots hidden.
TEST(PowerButtonsOnPads, SpecialControllersCarryThePowerButtonsAndRegularOnesHideTheSlots) {
    engine::test::Harness h;
    for (const char* name : {"Gamepad1", "Gamepad4", "Special1", "Special2", "Special3", "Special4"}) {
        SCOPED_TRACE(name);
        const bool special = std::string(name).starts_with("Special");
        engine::GameObject* pad =
            engine::Object::Instantiate(engine::Resources::Load<engine::Template>(std::string("Gamepads/") + name));
        ASSERT_NE(pad, nullptr);
        engine::GameObject* five = pad->FindChild("Body/Buttons/Action5");
        engine::GameObject* six = pad->FindChild("Body/Buttons/Action6");
        ASSERT_TRUE(five && six);
        EXPECT_EQ(five->ActiveSelf(), special);
        EXPECT_EQ(six->ActiveSelf(), special);
        EXPECT_EQ(five->GetComponentInChildren<BExplosionHead>(true) != nullptr, special);
        EXPECT_EQ(six->GetComponentInChildren<BPulse2>(true) != nullptr, special);
        engine::Object::DestroyImmediate(pad);
    }
}
