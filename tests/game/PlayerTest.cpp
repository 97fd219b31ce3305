/*
 * Tests the player's controller in the running game scene: which model is built, how a drag turns
 * it, what its laser takes and releases, and how it locks on to an enemy. The fixture loads the
 * scene at the reference screen size and records the player's target and character events as
 * strings, so a test can compare their exact order. Laser tests first call PlayAlone, which lands
 * the controller and clears the map away, then place bodies along the beam and step frames so the
 * player reacts. Drags go through the engine's pointer input, as a finger's would.
 */
#include "Links.h"

#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Player/Character.h"

#include "engine/animation/animator/Animator.h"
#include "engine/animation/constraints/LookAtConstraint.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/testing/Harness.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Holvane;
using game_test::Links;
using States = Game::States;

namespace {

// Tests compare the results of separate calls, so they rely on two loads of one name giving equal
// templates.
Player::CharacterTemplate Pad(const std::string& name) {
    return engine::Resources::Load<engine::Template>("Gamepads/" + name);
}

struct PlayerFixture : ::testing::Test {
    engine::test::Harness h;
    Game* game = nullptr;
    std::vector<std::string> events;

    void SetUp() override {
        game = game_test::StartGameScene(h, {.referenceScreen = true});
        ASSERT_NE(game, nullptr);
        ASSERT_NE(player()->character.Get(), nullptr);
        // Subscribed once the scene is up, so the building of the first controller is not among
        // the recorded events.
        player()->OnSetTarget.Subscribe([this](Enemy* e) { events.push_back("set:" + e->Name()); });
        player()->OnLoseTarget.Subscribe([this] { events.push_back("lose"); });
        player()->OnChangeCharacter.Subscribe(
            [this](Character* c) { events.push_back("change:" + c->Name()); });
    }
    // The screen size is shared by the whole program and outlives the scene, so a test that
    // shrinks it must not leave it to the next one.
    void TearDown() override { engine::Screen::SetSize(1248, 2688); }

    Player* player() const { return h.Find("Player")->GetComponent<Player>(); }
    // Looked up at each call, because a map load or a special controller replaces the character
    // and an old pointer would dangle.
    engine::Transform* Controller() const { return player()->character->GetTransform(); }
    // Playing, landed on the first step, with the map's own objects out of the laser's way.
    void PlayAlone() {
        game->SetState(States::Playing);
        h.StepSeconds(2.1);
        // Only hidden after the landing, since the controller needs the map's step to land on. The
        // frame that follows lets the laser drop an enemy it held, and clearing the events then
        // removes that release from the record.
        game->map()->GetGameObject()->SetActive(false);
        h.Step();
        events.clear();
    }
    // Follows the laser's aim at the moment of the call: a body placed with it leaves the beam
    // once the controller turns.
    glm::vec3 AlongLaser(float distance) const {
        const engine::Transform* t = player()->AimLine()->GetTransform();
        return t->Position() + t->Forward() * distance;
    }
    // The tag and the Enemy component are separate switches, because the laser treats them
    // differently: a body with neither blocks it, while one with only the tag may be an enemy's
    // limb or a decoy.
    engine::GameObject* Body(const std::string& name, glm::vec3 at, bool tagged, bool withEnemy) {
        auto* o = engine::GameObject::Create(name);
        if (tagged) o->SetTag("Enemy");
        o->AddComponent<engine::SphereCollider>();
        if (withEnemy) o->AddComponent<Enemy>();
        o->GetTransform()->SetPosition(at);
        return o;
    }
    Enemy* EnemyAt(const std::string& name, float distance) {
        return Body(name, AlongLaser(distance), true, true)->GetComponent<Enemy>();
    }
    // One pan: the first movement begins it, the moves after it turn the controller.
    void Pan(std::vector<glm::vec2> moves) {
        glm::vec2 p{600, 1300};
        // Each pointer change gets a frame of its own, so the press, every move and the release
        // are seen one by one.
        engine::Input::PointerDown(0, p);
        h.Step();
        for (glm::vec2 m : moves) {
            // Moves are relative and add up: {0, 1} then {10, 0} puts the pointer at (600, 1301),
            // then (610, 1301).
            p += m;
            engine::Input::PointerMove(0, p);
            h.Step();
        }
        engine::Input::PointerUp(0, p);
        h.Step();
    }
};

// Brings a difference of angles into 0 to 360, for inputs down to -720. A turn from 359 to 1 gives
// -358, which becomes 362 and then 2.
float Wrapped(float degrees) { return std::fmod(degrees + 720.0f, 360.0f); }

} // namespace

TEST_F(PlayerFixture, GetCurrentGamepadTakesTheFirstMatchingLevelElseEntryZero) {
    struct Case {
        std::vector<std::string> pads;
        int level;
        std::string expected;
    };
    // In turn: a match that is not the first entry, no match for level 7 so the first entry
    // whatever its level, and two matches of which the first wins.
    const std::vector<Case> cases = {
        {{"Gamepad1", "Gamepad2", "Gamepad3"}, 2, "Gamepad2"},
        {{"Gamepad3", "Gamepad1"}, 7, "Gamepad3"},
        {{"Special1", "Special2"}, 0, "Special1"}, // both stand for level 0
    };
    for (const Case& c : cases) {
        player()->characters.clear();
        for (const auto& name : c.pads)
            player()->characters.push_back(Pad(name));
        EXPECT_EQ(player()->GetCurrentGamepad(c.level), Pad(c.expected)) << c.expected;
    }
}

TEST_F(PlayerFixture, EachMapLoadBuildsTheSavedGamepadLevelsController) {
    Links::Data()->SetGamepadLevel(3);
    Character* before = player()->character.Get();
    // Going from play back to Home loads the map again, and with it a controller for the level
    // saved above.
    game->SetState(States::Playing);
    game->SetState(States::Home);
    h.Step();
    Character* built = player()->character.Get();
    ASSERT_NE(built, nullptr);
    // The old pointer serves only as an address to compare; its object must not be read any more.
    EXPECT_NE(built, before);
    EXPECT_EQ(built->level, 3);
    EXPECT_EQ(built->GetGameObject()->Parent(), h.Find("Player"));
    // A count of one shows that the old controller is gone from under the player, not just
    // replaced in the field.
    EXPECT_EQ(player()->GetComponentsInChildren<Character>().size(), 1u);
    EXPECT_FLOAT_EQ(player()->AimLine()->widthMultiplier, 0.05f);
    EXPECT_FALSE(built->ActionExtra->ActiveSelf());
    EXPECT_EQ(events.back(), "change:" + built->Name());
}

TEST_F(PlayerFixture, PanTurnsTheControllerScaledToTheScreenHeight) {
    // Half the reference height, so 10 pixels count as 20. At a tenth of a degree per reference
    // pixel that makes the 2 degrees expected below.
    engine::Screen::SetSize(620, 1344);
    PlayAlone();
    const float yaw = Controller()->LocalEulerAngles().y;
    // The first move only begins the pan, so it goes upwards and leaves the yaw to the second.
    Pan({{0, 1}, {10, 0}});
    EXPECT_NEAR(Wrapped(Controller()->LocalEulerAngles().y - yaw), 2.0f, 1e-3f);
}

TEST_F(PlayerFixture, PitchStaysWithinFortyDegreesWhateverThePan) {
    struct Case {
        float startPitch;
        float dy; // pixels, up positive, on the reference screen
        float expected;
    };
    // Angles read back from 0 to 360, so 40 degrees up is 320. At a tenth of a degree per pixel,
    // 100 pixels up from level give 10 degrees up, or 350, while 2000 pixels would turn 200
    // degrees and stop at the limit.
    const Case cases[] = {
        {0, 1e5f, 320},   // a long drag up: 40 degrees up
        {0, -1e5f, 40},   // a long drag down: 40 degrees down
        {-40, -2000, 40}, // from full up, one 200-degree drag down does not wrap round
        {40, 2000, 320},  {0, 100, 350},
    };
    PlayAlone();
    for (const Case& c : cases) {
        // Each case sets its own start, so the result of the one before does not carry over.
        Controller()->SetLocalEulerAngles({c.startPitch, 0, 0});
        Pan({{1, 0}, {0, c.dy}});
        EXPECT_NEAR(Controller()->LocalEulerAngles().x, c.expected, 1e-2f) << c.startPitch << " " << c.dy;
    }
}

TEST_F(PlayerFixture, ClampAngleKeepsPitchInsideTheLimits) {
    // Angles above 180 count as negative: 300 is -60, which the limit raises to -40, returned as
    // 320. In the same way -10 lies within the limits and comes back as 350.
    EXPECT_FLOAT_EQ(Player::ClampAngle(300, -40, 40), 320);
    EXPECT_FLOAT_EQ(Player::ClampAngle(-10, -40, 40), 350);
    EXPECT_FLOAT_EQ(Player::ClampAngle(60, -40, 40), 40);
    EXPECT_FLOAT_EQ(Player::ClampAngle(20, -40, 40), 20);
}

TEST_F(PlayerFixture, MovingTheLaserFromOneEnemyToAnotherReleasesThenTakesWithHapticEach) {
    PlayAlone();
    // The landing may already have taken an enemy with this sound, so the test counts from here.
    const int sounds = h.Audio().CountOf("MindControl");
    Enemy* a = EnemyAt("A", 6);
    h.Step();
    EXPECT_EQ(player()->Target(), a);
    EXPECT_TRUE(a->IsControlled());
    EXPECT_EQ(player()->AimLine()->colorGradient, player()->laserActif);
    const size_t haptics = h.Haptics().Fired().size();
    EXPECT_GE(haptics, 1u);

    h.Step(3); // staying on it changes nothing
    EXPECT_EQ(events, (std::vector<std::string>{"set:A"}));
    EXPECT_EQ(h.Haptics().Fired().size(), haptics);

    // Lifted out of the beam, not destroyed, so that A can still be asked below whether it is
    // controlled.
    a->GetTransform()->SetPosition(AlongLaser(6) + glm::vec3(0, 50, 0));
    Enemy* b = EnemyAt("B", 8);
    h.Step();
    // Both happen in a single frame, and the release comes first, so a listener never hears of two
    // held enemies.
    EXPECT_EQ(events, (std::vector<std::string>{"set:A", "lose", "set:B"}));
    EXPECT_FALSE(a->IsControlled());
    EXPECT_EQ(player()->Target(), b);
    // The whole change adds one haptic, though it is a release and a take. The sound has played
    // twice since the start, once for A and once for B.
    EXPECT_EQ(h.Haptics().Fired().size(), haptics + 1);
    EXPECT_EQ(h.Audio().CountOf("MindControl"), sounds + 2);
}

TEST_F(PlayerFixture, AnUntaggedWallInFrontReleasesTheEnemyAndShieldsIt) {
    PlayAlone();
    Enemy* e = EnemyAt("E", 10);
    h.Step();
    ASSERT_EQ(player()->Target(), e);
    // At 4 it stands between the laser and the enemy at 10, so the ray meets it first; without the
    // tag it ends the hold.
    Body("Wall", AlongLaser(4), false, false);
    h.Step(2);
    EXPECT_EQ(player()->Target(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"set:E", "lose"}));
    EXPECT_EQ(player()->AimLine()->colorGradient, player()->laserNull);
}

TEST_F(PlayerFixture, AChildColliderKeepsItsEnemyAndATaggedObjectWithoutEnemyTakesNothing) {
    PlayAlone();
    auto* owner = engine::GameObject::Create("Owner");
    owner->AddComponent<Enemy>();
    // 20 above the beam, so only the limb can be hit and the enemy has to be found through its
    // parent.
    owner->GetTransform()->SetPosition(AlongLaser(7) + glm::vec3(0, 20, 0));
    engine::GameObject* limb = Body("Limb", AlongLaser(7), true, false);
    // The limb must stay where it stands on the laser, although its new parent is 20 higher.
    limb->GetTransform()->SetParent(owner->GetTransform(), true);
    h.Step(4);
    EXPECT_EQ(player()->Target(), owner->GetComponent<Enemy>());
    EXPECT_EQ(events, (std::vector<std::string>{"set:Owner"}));

    // Nearer than the limb and tagged, but with no Enemy on it or above it. Unlike an untagged
    // wall it does not release the target, so no event is added.
    Body("Decoy", AlongLaser(3), true, false);
    h.Step(2);
    EXPECT_EQ(player()->Target(), owner->GetComponent<Enemy>());
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(PlayerFixture, DestroyingTheControlledEnemyReleasesIt) {
    PlayAlone();
    Enemy* e = EnemyAt("E", 6);
    h.Step();
    ASSERT_EQ(player()->Target(), e);
    // The handle to the enemy goes empty without a call to the player, who must still report the
    // loss, and just once.
    engine::Object::Destroy(e->GetGameObject());
    h.Step();
    EXPECT_EQ(player()->Target(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"set:E", "lose"}));
}

TEST_F(PlayerFixture, LookAtLocksOnAtPanEndAndFreesAtPanBeginUnlessAButtonIsHeld) {
    PlayAlone();
    engine::LookAtConstraint* lookAt = player()->LookAt();
    ASSERT_NE(lookAt, nullptr);
    Pan({{1, 0}});
    EXPECT_FALSE(lookAt->Enabled()); // no enemy: stays off

    Enemy* e = EnemyAt("E", 6);
    // A bigger sphere keeps the beam on the enemy through the small pans below.
    e->GetTransform()->SetLocalScale(glm::vec3(4));
    h.Step();
    ASSERT_EQ(player()->Target(), e);
    EXPECT_FALSE(lookAt->Enabled()); // taking control alone does not lock on
    Pan({{1, 0}});
    EXPECT_TRUE(lookAt->Enabled());
    EXPECT_EQ(lookAt->GetSource(0).sourceTransform.Get(), e->GetTransform());

    // With a button held, the start of a pan must leave the lock alone. The pointer is driven by
    // hand here because the check falls between the move and the release, which Pan does not
    // allow.
    player()->SetUsingButton(true);
    engine::Input::PointerDown(0, {600, 1300});
    h.Step();
    engine::Input::PointerMove(0, {601, 1300});
    h.Step();
    EXPECT_TRUE(lookAt->Enabled());
    player()->SetUsingButton(false);
    engine::Input::PointerUp(0, {601, 1300});
    h.Step();

    // The same touch with no button held: its first move switches the constraint off and empties
    // its source, so it keeps no hold on the enemy.
    engine::Input::PointerDown(0, {600, 1300});
    h.Step();
    engine::Input::PointerMove(0, {601, 1300});
    h.Step();
    EXPECT_FALSE(lookAt->Enabled());
    EXPECT_EQ(lookAt->GetSource(0).sourceTransform.Get(), nullptr);
    engine::Input::PointerUp(0, {601, 1300});
    h.Step();
}

TEST_F(PlayerFixture, TheBeamIsDrawnAtFullRangeFromTheLaser) {
    PlayAlone();
    // The wall at 4 stops the ray but must not shorten the drawn line, which still ends at 35.
    Body("Wall", AlongLaser(4), false, false);
    h.Step();
    const engine::LineRenderer* beam = player()->AimLine();
    ASSERT_EQ(beam->PositionCount(), 2);
    EXPECT_LT(glm::distance(glm::vec3(beam->GetPosition(0)), AlongLaser(0)), 1e-3f);
    EXPECT_LT(glm::distance(glm::vec3(beam->GetPosition(1)), AlongLaser(35)), 1e-3f);
}

TEST_F(PlayerFixture, ASpecialControllerReplacesTheCurrentOneInTheSameFrameUntilTheNextMapLoad) {
    // A handle, not a plain pointer: it turns false when its object is destroyed, which is how the
    // next check can tell.
    engine::Ref<Character> old = player()->character;
    player()->ChangeCharacterSpecial(player()->Special2);
    EXPECT_FALSE(old); // gone at once, read through the handle
    ASSERT_NE(player()->character.Get(), nullptr);
    // The beam must be the new model's own, since the old line went with the old controller.
    EXPECT_EQ(player()->character->GetComponentInChildren<engine::LineRenderer>(), player()->AimLine());
    EXPECT_EQ(player()->GetComponentsInChildren<Character>().size(), 1u);
    EXPECT_FLOAT_EQ(player()->AimLine()->widthMultiplier, 0.05f);
    EXPECT_EQ(events.back(), "change:" + player()->character->Name());
    EXPECT_FALSE(player()->character->IsSkinnable());

    // A special controller lasts until the map is loaded again; then a skinnable one is back.
    game->SetState(States::Playing);
    game->SetState(States::Home);
    h.Step();
    EXPECT_TRUE(player()->character->IsSkinnable());
}

TEST_F(PlayerFixture, APointerSkinReplacesTheSocketsModelAndAMissingOneChangesNothing) {
    Character* c = player()->character.Get();
    engine::Transform* socket = c->PointerContainter.Get();
    ASSERT_NE(socket, nullptr);
    ASSERT_EQ(socket->ChildCount(), 1u);
    engine::Ref<engine::GameObject> oldModel = socket->Child(0)->GetGameObject();
    c->SetPointerSkin(nullptr);
    // A removal put off to the end of the frame would show after this step, so the model's
    // survival is real.
    h.Step();
    EXPECT_TRUE(oldModel);

    c->SetPointerSkin(engine::Resources::Load<engine::Template>("Enemies/EnemyFist")); // any model will do
    h.Step();
    EXPECT_FALSE(oldModel);
    // One child means the new model took the old one's place; its Enemy component tells the two
    // apart.
    ASSERT_EQ(socket->ChildCount(), 1u);
    EXPECT_NE(socket->Child(0)->GetGameObject()->GetComponent<Enemy>(), nullptr);
}

// The press clips squash a button from scale 1 and leave its cap's own size alone, on every model.
TEST_F(PlayerFixture, EveryControllerModelPressesItsButtonsThroughItsAnimator) {
    for (const char* name : {"Gamepad1", "Gamepad2", "Gamepad3", "Gamepad4", "Special1", "Special2", "Special3",
                             "Special4"}) {
        SCOPED_TRACE(name);
        // Made apart from the player's own controller, so the test alone sets the triggers on this
        // animator.
        engine::GameObject* pad = engine::Object::Instantiate(Pad(name));
        ASSERT_NE(pad, nullptr);
        h.Step();
        auto* animator = pad->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(animator->Controller(), nullptr);
        engine::Transform* button = pad->FindChild("Body/Buttons/Action2")->GetTransform();
        engine::Transform* arrow = pad->FindChild("Body/Arrows/ArrowDown")->GetTransform();
        // Read before the press, as the size that must hold while the button around it is
        // squashed.
        const glm::vec3 cap = pad->FindChild("Body/Buttons/Action2/Cap")->GetTransform()->LocalScale();
        animator->SetTrigger("PressAction2");
        // Early enough to catch the button still pressed: a trigger's press springs back by
        // itself.
        h.StepSeconds(0.05);
        EXPECT_LT(button->LocalScale().y, 0.6f);
        EXPECT_EQ(pad->FindChild("Body/Buttons/Action2/Cap")->GetTransform()->LocalScale(), cap);
        // A bool holds its press: after half a second the button is back at 1 while the arrow
        // stays at 0.35 until the bool is cleared.
        animator->SetBool("PressDownArrow", true);
        h.StepSeconds(0.5);
        EXPECT_NEAR(button->LocalScale().y, 1.0f, 1e-4f);
        EXPECT_NEAR(arrow->LocalScale().y, 0.35f, 1e-4f);
        animator->SetBool("PressDownArrow", false);
        h.StepSeconds(0.4);
        EXPECT_NEAR(arrow->LocalScale().y, 1.0f, 1e-4f);
        // Removed at once, so the next model does not share the scene with this one.
        engine::Object::DestroyImmediate(pad);
    }
    // Checked after the loop, so it covers the animators of all eight models.
    EXPECT_FALSE(h.Log().Contains("[Animator]"));
}
