/*
 * Plays out the powers themselves on enemies placed in the yard: pulse, attraction, energy ball,
 * bursting head, spinner, freeze and allies. The fixture creates enemies under the map, assigns
 * them to the step in play or to another one, and gives powers and allies a place to work. Most
 * tests start play, place enemies, launch a power and then advance the time in small portions,
 * looking just before and just after the moment when something must happen. Handles are used for
 * whatever a power may destroy, because removal shows after the next frame.
 */
#include "PropsFixture.h"

#include "Src/Scripts/AllyIA.h"
#include "Src/Scripts/AttractPower.h"
#include "Src/Scripts/AutoDestroy.h"
#include "Src/Scripts/Cam.h"
#include "Src/Scripts/Genkidama.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/PulsePower.h"

#include "engine/animation/animator/Animator.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <functional>

using namespace Holvane;
using props_test::YARD;

namespace {

// The first number is w, so this is the identity rotation.
const glm::quat UNROTATED(1, 0, 0, 0);

// Gathers the makers that the tests combine. An enemy's step decides whether a search finds it, so
// the makers of enemies ask for it and accept a null one.
struct PowersFixture : props_test::PropsFixture {
    Player* player() const { return h.Find("Player")->GetComponent<Player>(); }
    Cam* cam() const { return game_test::Links::Cam(); }
    Step* Current() const { return game->map()->currentStep(); }
    // A step that is never the one in play.
    Step* Elsewhere() {
        // Made on first use and kept in a handle, so all the enemies of a test that are put
        // elsewhere share the same step.
        if (!_elsewhere) _elsewhere = engine::GameObject::Create("Elsewhere")->AddComponent<Step>();
        return _elsewhere.Get();
    }
    // Under the map, as the enemies of a level are.
    Enemy* Foe(glm::vec3 at, Step* step) {
        Enemy* e = Spawn(at);
        e->GetTransform()->SetParent(game->map()->GetTransform(), true);
        e->hisStep = step;
        return e;
    }
    // A body that only the powers move: light and weightless, so a pull shows in its speed.
    Enemy* Floating(glm::vec3 at, Step* step) {
        Enemy* e = Foe(at, step);
        // A mass of 1 makes speeds easy to compare between enemies, and without gravity a speed
        // stays as it is once the pull ends.
        e->rb()->SetMass(1.0f);
        e->rb()->SetUseGravity(false);
        return e;
    }
    // Gives null when the object was not placed or does not carry the component, so a wrong path
    // shows at the first use.
    template <class T> T* Power(const std::string& path, glm::vec3 at) {
        engine::GameObject* o = Place(path, at);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Takes a null ragdoll or one without a Pelvis child and answers null for both.
    engine::Rigidbody* Pelvis(engine::GameObject* ragdoll) const {
        engine::GameObject* pelvis = ragdoll ? ragdoll->FindChild("Pelvis") : nullptr;
        return pelvis ? pelvis->GetComponent<engine::Rigidbody>() : nullptr;
    }
    // A walkable ground under the map, baked, so allies can run in the yard.
    void Walkable() {
        auto* ground = engine::GameObject::Create("AllyGround", game->map()->GetGameObject());
        // The box is 1 high and its centre lies 0.5 below the yard, so its top is level with the
        // yard. At 30 by 30 it reaches 15 units to each side.
        ground->GetTransform()->SetPosition(YARD - glm::vec3(0, 0.5f, 0));
        auto* box = ground->AddComponent<engine::BoxCollider>();
        box->SetSize({30, 1, 30});
        // The area has to be set before the bake, which is what turns the box into ground that
        // allies can run on.
        box->SetNavArea(engine::NavArea::Walkable);
        ASSERT_TRUE(game->map()->GetComponent<engine::NavMeshSurface>()->Bake());
    }
    AllyIA* Ally(glm::vec3 at, const std::string& kind = "Powers/Ally") {
        engine::GameObject* o = engine::Object::Instantiate(engine::Resources::Load<engine::Template>(kind),
                                                            at, UNROTATED, game->map()->GetGameObject());
        return o ? o->GetComponent<AllyIA>() : nullptr;
    }

    // Removes what earlier powers left under the map.
    void Clear() {
        // Objects are queued for removal and not removed at once, so callers run at least one
        // frame before they count on an empty map. Enemies are left alone.
        engine::GameObject* map = game->map()->GetGameObject();
        for (auto* c : map->GetComponentsInChildren<AllyIA>())
            engine::Object::Destroy(c->GetGameObject());
        for (auto* c : map->GetComponentsInChildren<Genkidama>())
            engine::Object::Destroy(c->GetGameObject());
        for (auto* c : map->GetComponentsInChildren<AttractPower>())
            engine::Object::Destroy(c->GetGameObject());
        for (auto* c : map->GetComponentsInChildren<PulsePower>())
            engine::Object::Destroy(c->GetGameObject());
    }

    engine::Ref<Step> _elsewhere;
};

} // namespace

TEST_F(PowersFixture, TheSearchKeepsOnlyEnemiesOfTheStepInPlayOncePerColliderInItsSphere) {
    Enemy* near = Foe(YARD + glm::vec3(2, 0, 0), nullptr);
    // Both the enemy's step and the step in play are missing here, and two missing steps must not
    // count as equal.
    EXPECT_TRUE(Power<PulsePower>("Powers/Pulse", YARD)->GetAllEnemy().empty())
        << "no step in play: an enemy without one is no match";

    Play();
    auto* pulse = Power<PulsePower>("Powers/Pulse", YARD + glm::vec3(0, 1, 0));
    near->hisStep = Current();
    Enemy* other = Foe(YARD + glm::vec3(-2, 0, 0), Elsewhere());
    Foe(YARD + glm::vec3(0, 0, 12), Current()); // beyond the radius of 10
    // Of the three enemies one qualifies: the second belongs to another step, and the third is 12
    // units away against a radius of 10.
    ASSERT_EQ(pulse->GetAllEnemy().size(), 1u);
    EXPECT_EQ(pulse->GetAllEnemy()[0].Get(), near);

    for (auto& blade : near->_swords)
        blade->SetActive(true);
    h.Step();
    // An enemy appears once for every collider found, so whoever uses this list has to cope with
    // the same enemy several times. With two blades shown, for example, one enemy gives three
    // entries.
    EXPECT_EQ(pulse->GetAllEnemy().size(), 1u + near->_swords.size()) << "each blade is one more collider";
    auto* attract = Power<AttractPower>("Powers/Attract", YARD + glm::vec3(0, 1, 0));
    EXPECT_EQ(attract->GetAllEnemy().size(), pulse->GetAllEnemy().size()) << "the same search";
    (void)other;
}

// Launches the same pulse three times: sparing one enemy, sparing none, and with no enemy of the
// step left to find.
TEST_F(PowersFixture, APulseEndsTheStepsEnemiesAroundItAndItsSparingFormLeavesOneStanding) {
    Play();
    engine::Ref<Enemy> a(Foe(YARD + glm::vec3(2, 0, 0), Current()));
    engine::Ref<Enemy> b(Foe(YARD + glm::vec3(-2, 0, 0), Current()));
    engine::Ref<Enemy> other(Foe(YARD + glm::vec3(0, 0, 2), Elsewhere()));
    auto* pulse = Power<PulsePower>("Powers/Pulse", YARD + glm::vec3(0, 1, 0));
    // The second argument is the enemy to spare; b stands as close as a does and survives for that
    // reason alone.
    pulse->LaunchPulse(30.0f, b.Get());
    h.Step();
    EXPECT_FALSE(a) << "ended";
    EXPECT_TRUE(b) << "spared";
    EXPECT_TRUE(other) << "another step's enemy is no concern of the pulse";

    pulse->LaunchPulse(0.0f);
    h.Step();
    EXPECT_FALSE(b);
    EXPECT_TRUE(other);
    EXPECT_NE(pulse->GetGameObject(), nullptr) << "a pulse does not remove itself";
    pulse->LaunchPulse(0.0f); // nothing left: no harm
}

// The field picks its victims once, at the launch, but asks at every pull whether a victim still
// belongs to the step. The enemy named late tests the first rule and leaver the second.
TEST_F(PowersFixture, AnAttractionPullsWhatItFoundAtItsStartTowardItForThreeSecondsOnly) {
    Play();
    const glm::vec3 centre = YARD + glm::vec3(0, 1, 0);
    Enemy* pulled = Floating(YARD + glm::vec3(4, 0, 0), Current());
    Enemy* leaver = Floating(YARD + glm::vec3(0, 0, 4), Current());
    Enemy* other = Floating(YARD + glm::vec3(0, 0, -4), Elsewhere());
    auto* field = Power<AttractPower>("Powers/Attract", centre);
    field->LaunchAttract();
    Enemy* late = Floating(YARD + glm::vec3(-4, 0, 0), Current());
    EXPECT_FALSE(pulled->rb()->IsKinematic());
    // An enemy's body starts kinematic, and being found by the field is what switches it to
    // physics. That makes this flag a sign of who was picked.
    EXPECT_TRUE(other->rb()->IsKinematic()) << "not found, so not touched";
    EXPECT_FALSE(pulled->IsBrainOn());

    h.StepSeconds(0.3);
    const glm::vec3 v = pulled->rb()->Velocity();
    EXPECT_LT(v.x, -0.1f) << "toward the field";
    EXPECT_NEAR(v.z, 0.0f, 1e-3f);
    EXPECT_EQ(late->rb()->Velocity(), glm::vec3(0.0f)) << "came after the start";
    EXPECT_EQ(other->rb()->Velocity(), glm::vec3(0.0f));
    // Moved to another step in the middle of the pull, while it is already in the field's list.
    leaver->hisStep = Elsewhere();
    h.Step(); // the pull of the last frame's end lands in this frame's physics
    const glm::vec3 left = leaver->rb()->Velocity();
    EXPECT_LT(left.z, -0.1f);

    h.StepSeconds(0.3);
    // With no gravity, an unchanged velocity means that no force acted during these 0.3 seconds.
    EXPECT_NEAR(glm::distance(leaver->rb()->Velocity(), left), 0.0f, 1e-3f) << "off the step, no more pull";
    EXPECT_LT(pulled->rb()->Velocity().x, v.x) << "still pulling";
    // Kept from crossing the field, so the speed it ends with is the pull's alone.
    pulled->GetTransform()->SetPosition(YARD + glm::vec3(60, 0, 0));
    // 0.3, 0.02, 0.3 and 2.5 seconds add up to 3.12, just past the end of the pull. The speed
    // taken now must still be the same a second later.
    h.StepSeconds(2.5);
    const glm::vec3 end = pulled->rb()->Velocity();
    h.StepSeconds(1.0);
    EXPECT_NEAR(glm::distance(pulled->rb()->Velocity(), end), 0.0f, 1e-3f) << "three seconds and done";
    EXPECT_FALSE(pulled->rb()->IsKinematic()) << "physics stays on";
}

TEST_F(PowersFixture, TheSparingAttractionSwitchesTheSparedOnOnlyAndPullsTheOthersHarder) {
    Play();
    // Two fields far apart, each with one enemy 4 units off; the second spares its caster.
    const glm::vec3 second = YARD + glm::vec3(0, 0, 13);
    // Both pulled enemies have the same mass and the same offset from their own field, so the
    // ratio of their speeds is the ratio of the two pulls. The fields stand 13 units apart, which
    // keeps each enemy out of the other's radius of 10.
    Enemy* plain = Floating(YARD + glm::vec3(4, 0, 0), Current());
    Enemy* harder = Floating(second + glm::vec3(4, 0, 0), Current());
    Enemy* caster = Floating(second + glm::vec3(-4, 0, 0), Current());
    Power<AttractPower>("Powers/Attract", YARD + glm::vec3(0, 1, 0))->LaunchAttract();
    Power<AttractPower>("Powers/Attract", second + glm::vec3(0, 1, 0))->LaunchAttract(caster);
    h.StepSeconds(0.5);
    // The spared caster is switched to physics like the others but gets no pull, hence a body that
    // is free and yet at rest.
    EXPECT_FALSE(caster->rb()->IsKinematic());
    EXPECT_EQ(caster->rb()->Velocity(), glm::vec3(0.0f));
    ASSERT_LT(plain->rb()->Velocity().x, 0.0f);
    // 850 / 700 is about 1.214, so the accepted ratios run from about 1.194 to 1.234.
    EXPECT_NEAR(harder->rb()->Velocity().x / plain->rb()->Velocity().x, 850.0f / 700.0f, 0.02f);
}

TEST_F(PowersFixture, AnEnergyBallShrinksItsCasterPullsBurstsAtThreeSecondsAndGoesAtFive) {
    Play();
    engine::Ref<Enemy> caster(Foe(YARD, Current()));
    engine::Ref<Enemy> victim(Floating(YARD + glm::vec3(5, 0, 0), Current()));
    engine::Ref<Enemy> other(Foe(YARD + glm::vec3(-5, 0, 0), Elsewhere()));
    // Fetched while the caster still lives, since the enemy that leads to it is gone when the
    // ragdoll is checked.
    engine::GameObject* ragdoll = caster->ragdoll.Get();
    caster->GenkidamaPower();
    engine::GameObject* ball = game->map()->GetGameObject()->FindChild("Genkidama");
    ASSERT_NE(ball, nullptr) << "under the map";
    engine::Ref<engine::GameObject> ballRef(ball);
    EXPECT_EQ(ball->GetTransform()->Position(), YARD + glm::vec3(0, 1, 0));
    // Starts at nothing and has to reach full size within the 0.55 seconds below.
    EXPECT_EQ(ball->GetTransform()->LocalScale(), glm::vec3(0.0f));
    auto* power = ball->GetComponent<Genkidama>();
    EXPECT_TRUE(power->Vortex->IsPlaying());

    h.StepSeconds(0.55);
    EXPECT_NEAR(ball->GetTransform()->LocalScale().x, 1.0f, 1e-4f);
    // 1.05 seconds in all, so the caster's death at one second has just passed while the ball is
    // still pulling.
    h.StepSeconds(0.5);
    ASSERT_FALSE(caster) << "dead after a second";
    EXPECT_TRUE(ragdoll->ActiveSelf()) << "with its death";
    EXPECT_LT(victim->rb()->Velocity().x, -0.1f) << "pulled in";

    h.StepSeconds(1.9); // 2.95 s
    EXPECT_TRUE(victim);
    EXPECT_TRUE(power->Vortex->GetGameObject()->ActiveSelf());
    // 3.05 seconds: together with the look at 2.95 this pins the burst to three seconds, give or
    // take 0.05.
    h.StepSeconds(0.1);
    EXPECT_FALSE(victim) << "burst at three seconds";
    EXPECT_TRUE(other);
    EXPECT_FALSE(power->Vortex->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(power->Explosion->IsPlaying());
    // 4.95 seconds, with the ball still there; the next 0.15 take it to 5.1, past its end.
    h.StepSeconds(1.9);
    EXPECT_TRUE(ballRef);
    h.StepSeconds(0.15);
    EXPECT_FALSE(ballRef) << "five seconds in all";
}

TEST_F(PowersFixture, AHeadSwellsForASecondAndBurstsSparingItsOwnerWhichLeavesWithoutItsDeath) {
    Play();
    engine::Ref<Enemy> e(Foe(YARD, Current()));
    engine::Ref<Enemy> neighbour(Foe(YARD + glm::vec3(2, 0, 0), Current()));
    // Any earlier target is dropped first, so that the check at the end is about this enemy.
    player()->LoseTarget();
    player()->SetTarget(e.Get());
    ASSERT_EQ(player()->Target(), e.Get());
    engine::Ref<engine::GameObject> ragdoll = e->ragdoll; // a handle: it may go with its enemy
    engine::Transform* head = e->Head->GetTransform();
    // Emptied just before the power, so that the cries counted below belong to this burst.
    h.Audio().Clear();
    e->ExplodeHead();
    h.StepSeconds(0.5);
    EXPECT_NEAR(head->LocalScale().x, 2.0f, 0.05f) << "linear";
    // Noted now, as the head is gone after the burst. The head shakes while it swells, so the
    // later comparison allows 0.3 units.
    const glm::vec3 headAt = head->Position();
    // 0.96 seconds, still whole; the next 0.06 bring it to 1.02 and past the burst.
    h.StepSeconds(0.46);
    EXPECT_TRUE(e);
    h.StepSeconds(0.06);
    EXPECT_FALSE(e);
    EXPECT_FALSE(neighbour);
    // Two enemies vanish but one cry is heard: the neighbour dies of the burst, while the owner is
    // removed without dying.
    EXPECT_EQ(Plays("DeathMan"), 1) << "the neighbour's cry only";
    EXPECT_FALSE(ragdoll && ragdoll->ActiveSelf()) << "the owner has no ragdoll";
    EXPECT_EQ(player()->Target(), nullptr) << "the laser lets go";
    engine::GameObject* burst = game->map()->GetGameObject()->FindChild("FxExplodeHead");
    ASSERT_NE(burst, nullptr);
    EXPECT_LT(glm::distance(burst->GetTransform()->Position(), headAt), 0.3f) << "where the shaking head was";
}

TEST_F(PowersFixture, APulseCastOneUnitAboveFacesTheCameraAndEndsItsCasterToo) {
    Play();
    engine::Ref<Enemy> e(Foe(YARD, Current()));
    e->PulsePower();
    engine::GameObject* pulse = game->map()->GetGameObject()->FindChild("Pulse");
    ASSERT_NE(pulse, nullptr);
    EXPECT_EQ(pulse->GetTransform()->Position(), YARD + glm::vec3(0, 1, 0));
    const glm::vec3 toCamera =
        glm::normalize(cam()->hvCamera->GetTransform()->Position() - pulse->GetTransform()->Position());
    // A dot product of 0.999 allows a little over 2.5 degrees between the pulse's forward axis and
    // the camera.
    EXPECT_GT(glm::dot(pulse->GetTransform()->Forward(), toCamera), 0.999f);
    h.Step();
    EXPECT_FALSE(e);

    // Cast by an enemy of another step, it spares the caster.
    engine::Ref<Enemy> stranger(Foe(YARD, Elsewhere()));
    // The caster is found by the same search as everyone else, so being in the step in play is
    // what ends it, not the cast itself.
    stranger->PulsePower();
    h.Step();
    EXPECT_TRUE(stranger);
}

TEST_F(PowersFixture, AnAttractionCastAboveTheEnemyTakesTheCasterAlong) {
    Play();
    // It stands right below the point where the field appears, so the pull on it goes straight up
    // and shows in y.
    Enemy* e = Floating(YARD, Current());
    e->AttractePower();
    engine::GameObject* field = game->map()->GetGameObject()->FindChild("Attract");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetTransform()->Position(), YARD + glm::vec3(0, 1, 0));
    EXPECT_FALSE(e->rb()->IsKinematic());
    h.StepSeconds(0.3);
    EXPECT_GT(e->rb()->Velocity().y, 0.0f) << "up toward the field above it";
}

TEST_F(PowersFixture, ASpinnerShowsItsBladesTurnsTheBodyAt300DegreesASecondAndDiesAfterTwo) {
    Play();
    engine::Ref<Enemy> e(Foe(YARD, Current()));
    e->StartControlled();
    ASSERT_FALSE(e->_swords.empty());
    // Read before the spin begins, which sets the blades to zero and lets them grow back to this
    // size.
    const glm::vec3 bladeScale = e->_swords[0]->GetTransform()->LocalScale();
    engine::Transform* body = e->GetTransform()->Child(1);
    e->DoSpinner();
    EXPECT_FALSE(e->GetComponent<engine::NavMeshAgent>()->Enabled());
    for (auto& blade : e->_swords) {
        EXPECT_TRUE(blade->ActiveSelf());
        EXPECT_EQ(blade->GetTransform()->LocalScale(), glm::vec3(0.0f));
    }
    h.StepSeconds(0.25);
    EXPECT_NEAR(glm::distance(e->_swords[0]->GetTransform()->LocalScale(), bladeScale), 0.0f, 1e-4f);

    // Turned about its own up axis by 300 degrees a second, while the arrows still move it.
    const glm::vec3 before = body->Forward();
    // Five frames of 0.02 seconds at 300 degrees a second make 30 degrees. The clamp below keeps
    // rounding from pushing the dot product past 1, where acos gives no number.
    h.Step(5); // 0.1 s
    EXPECT_NEAR(glm::degrees(std::acos(glm::clamp(glm::dot(before, body->Forward()), -1.0f, 1.0f))), 30.0f,
                1.0f);
    e->Move({1, 0, 0});
    h.StepSeconds(0.5);
    EXPECT_GT(glm::distance(e->GetTransform()->Position(), YARD), 1.0f);
    // 0.25, 0.1, 0.5 and 1.0 seconds so far; the last 0.2 lead to 2.05, when the spinner must be
    // gone.
    h.StepSeconds(1.0); // 1.85 s
    ASSERT_TRUE(e);
    h.StepSeconds(0.2);
    EXPECT_FALSE(e) << "about two seconds";
}

// Calls PauseEnemy twice on a controlled enemy. The second call is not a full undo of the first:
// movement and animator return, but the brain ends off and the agent on.
TEST_F(PowersFixture, TwoFreezesRestoreMovesJumpsAndAnimatorButLeaveTheBrainOffAndTheAgentOn) {
    Play();
    Enemy* e = Foe(YARD, Current());
    e->StartControlled();
    engine::NavMeshAgent* agent = e->aiEnemy()->navAgent.Get();
    struct After {
        bool free, brain, agent, animator;
    };
    // The first row is the frozen state, the second the state after the release, in the order
    // free, brain, agent, animator.
    for (const After expected : {After{false, true, false, false}, After{true, false, true, true}}) {
        e->PauseEnemy();
        EXPECT_EQ(e->CanMove(), expected.free);
        EXPECT_EQ(e->CanJump(), expected.free);
        EXPECT_EQ(e->IsBrainOn(), expected.brain);
        EXPECT_EQ(agent->Enabled(), expected.agent);
        EXPECT_EQ(e->animator()->Enabled(), expected.animator);
        if (!expected.free) {
            // Set to zero first, so that any speed seen afterwards must come from an order that
            // was not refused.
            e->rb()->SetVelocity(glm::vec3(0.0f));
            e->Move({0, 0, 1});
            e->Jump(8);
            EXPECT_EQ(e->rb()->Velocity(), glm::vec3(0.0f)) << "frozen orders are refused";
        }
    }
}

TEST_F(PowersFixture, AnEnemyTurnedAllyIsReplacedWhereItStoodWithThePopAbove) {
    Play();
    engine::Ref<Enemy> e(Foe(YARD + glm::vec3(1, 0, 1), Current()));
    // Turned by 70 degrees on purpose: an ally that took over the enemy's rotation would fail the
    // check below.
    e->GetTransform()->SetRotation(glm::quat(glm::radians(glm::vec3(0, 70, 0))));
    engine::Ref<engine::GameObject> ragdoll = e->ragdoll; // a handle: it may go with its enemy
    h.Audio().Clear();
    e->Ally();
    h.Step();
    EXPECT_FALSE(e);
    EXPECT_FALSE(ragdoll && ragdoll->ActiveSelf());
    EXPECT_EQ(Plays("DeathMan"), 0);
    std::vector<AllyIA*> allies = game->map()->GetComponentsInChildren<AllyIA>();
    ASSERT_EQ(allies.size(), 1u);
    EXPECT_LT(glm::distance(allies[0]->GetTransform()->Position(), YARD + glm::vec3(1, 0, 1)), 0.05f);
    // The absolute value is taken because a quaternion and its negative describe the same
    // rotation.
    EXPECT_GT(std::abs(glm::dot(allies[0]->GetTransform()->Rotation(), UNROTATED)), 0.9999f) << "unrotated";
    engine::GameObject* pop = game->map()->GetGameObject()->FindChild("FxPopAlly");
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->GetTransform()->Position(), YARD + glm::vec3(1, 1.5f, 1));

    // With no ally to become it says so and stays.
    engine::Ref<Enemy> lonely(Foe(YARD, Current()));
    // An empty list is the case without a replacement: the enemy must survive the call and a
    // warning must be logged.
    lonely->allys.clear();
    lonely->Ally();
    h.Step();
    EXPECT_TRUE(lonely);
    EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Warning, "[Enemy]"));
}

TEST_F(PowersFixture, AnAllyHuntsTheNearestEnemyOfTheStepInPlayThatStandsOnItsFeet) {
    Walkable();
    Play();
    const glm::vec3 at = YARD + glm::vec3(-8, 0, -8);
    // The distances are 6, 6, 9, 2 and 3. The two closest are passed over, one for its physics
    // body and one for its step, and the tie at 6 goes to the enemy made first.
    Enemy* nearest = Foe(at + glm::vec3(6, 0, 0), Current());
    Foe(at + glm::vec3(0, 0, 6), Current()); // as near, but later in the list
    Foe(at + glm::vec3(9, 0, 0), Current());
    Enemy* falling = Foe(at + glm::vec3(2, 0, 0), Current());
    falling->EnablePhysics(true);
    Foe(at + glm::vec3(3, 0, 0), Elsewhere());
    AllyIA* ally = Ally(at);
    h.Step();
    EXPECT_EQ(ally->Target(), nearest) << "ties keep the earlier; dynamic and other-step enemies are passed";

    // Its prey gone, it takes the next one a frame later; enemies made after it are never hunted.
    engine::Object::Destroy(nearest->GetGameObject());
    // Only 1 unit away and in the right step, yet it must be ignored because the ally was there
    // before it. The next target is therefore the other enemy at 6.
    Foe(at + glm::vec3(1, 0, 0), Current());
    h.Step();
    ASSERT_NE(ally->Target(), nullptr);
    EXPECT_EQ(glm::distance(ally->Target()->GetTransform()->Position(), at + glm::vec3(0, 0, 6)), 0.0f);
}

TEST_F(PowersFixture, AnAllyRunsAtItsPreyAndEndsItByTouchButIgnoresATaggedObjectWithoutAnEnemy) {
    Walkable();
    Play();
    auto* decoy = engine::GameObject::Create("Decoy");
    decoy->SetTag("Enemy");
    // Stands on the very spot where the ally appears, so the touch happens early and must pass
    // without harm although the tag matches.
    decoy->GetTransform()->SetPosition(YARD + glm::vec3(-2, 0.9f, 0));
    decoy->AddComponent<engine::BoxCollider>()->SetSize({1, 1.8f, 1});
    engine::Ref<Enemy> prey(Foe(YARD + glm::vec3(6, 0, 0), Current()));
    AllyIA* ally = Ally(YARD + glm::vec3(-2, 0, 0));
    h.StepSeconds(0.5);
    EXPECT_EQ(ally->Target(), prey.Get());
    EXPECT_GT(ally->GetComponent<engine::Animator>()->GetFloat("Run"), 0.5f) << "running";
    // 3.5 seconds in all for the 8 units between the ally and its prey.
    h.StepSeconds(3.0);
    EXPECT_FALSE(prey) << "caught";
    EXPECT_NE(h.Find("Decoy"), nullptr);
    EXPECT_NE(ally->GetGameObject(), nullptr) << "the ally stays";
}

TEST_F(PowersFixture, TheBigAllysFootstepsShakeTheCameraALittleAndTheSmallOnesDoNot) {
    Walkable();
    Play();
    Cam* cam = game_test::Links::Cam();
    ASSERT_TRUE(cam && cam->hvCamera);
    engine::Transform* eye = cam->hvCamera->GetTransform();
    for (const auto& [kind, stomps] : {std::pair{"Powers/Ally", false}, std::pair{"Powers/AllyBig", true}}) {
        SCOPED_TRACE(kind);
        Foe(YARD + glm::vec3(8, 0, 0), Current());
        Ally(YARD + glm::vec3(-6, 0, 0), kind);
        // Keeps the largest distance of the camera from its base position, since a shake passes
        // and a single look at the end could miss it.
        float most = 0.0f;
        for (int i = 0; i < 75; ++i) { // a second and a half of running at its prey
            h.Step();
            most = std::max(most, glm::distance(eye->LocalPosition(), cam->BasePos()));
        }
        if (stomps) {
            EXPECT_GT(most, 0.005f);
            // The upper limit is 0.0875 units, which tells the small shake from a stronger one.
            EXPECT_LE(most, 0.05f * 1.75f) << "the mini shake";
        } else {
            EXPECT_LT(most, 1e-5f);
        }
        Clear();
        // Gives the removal and any shake time to settle before the next kind is measured.
        h.StepSeconds(0.3);
    }
}

// A force cannot be read directly, so it is compared: the speed that a power gives the pelvis must
// match that of a second enemy killed by hand with the expected force and source.
TEST_F(PowersFixture, EachPowerThrowsItsVictimWithTheImpulseOfItsForce) {
    Walkable();
    Play();
    // The victim's pelvis speed the frame it dies, against a twin ended by hand where the
    // victim's body lay, with the force and source the power must use.
    struct Case {
        const char* power;
        std::function<Enemy*()> cast; // returns the victim
        int force;
        std::function<glm::vec3(engine::GameObject* ragdoll)> source;
    };
    // Shared by the casts and the sources through references: the pulse writes its own place here,
    // and the loop keeps it at the ally's place for the touch.
    glm::vec3 fieldAt;
    const std::vector<Case> cases{
        {"pulse",
         [&] {
             Enemy* v = Foe(YARD + glm::vec3(3, 0, 0), Current());
             fieldAt = YARD + glm::vec3(0, 1, 0);
             Power<PulsePower>("Powers/Pulse", fieldAt)->LaunchPulse(0.0f);
             return v;
         },
         30, [&](engine::GameObject*) { return fieldAt; }},
        {"energy ball caster",
         [&] {
             Enemy* v = Foe(YARD, Current());
             v->GenkidamaPower();
             return v;
         },
         30, [](engine::GameObject* r) { return r->GetTransform()->Position(); }},
        {"spinner end",
         [&] {
             // Nothing kills this enemy but the end of its own spin, so the loop below has to wait
             // about two seconds for the ragdoll.
             Enemy* v = Foe(YARD, Current());
             v->DoSpinner();
             return v;
         },
         1000, [](engine::GameObject* r) { return r->GetTransform()->Position() - glm::vec3(0, 2, 0); }},
        {"ally touch",
         [&] {
             Enemy* v = Foe(YARD + glm::vec3(4, 0, 0), Current());
             Ally(YARD + glm::vec3(1, 0, 0));
             return v;
         },
         25, [&](engine::GameObject*) { return fieldAt; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.power);
        Enemy* victim = c.cast();
        engine::Ref<engine::GameObject> ragdoll(victim->ragdoll.Get());
        // Stops in the frame when the ragdoll appears, which is the frame of death. The limit of
        // 600 frames, 12 seconds, keeps a power that never kills from hanging the test.
        for (int i = 0; i < 600 && !ragdoll->ActiveSelf(); ++i) {
            // Noted before the frame runs, so after the loop it holds the place from which the
            // ally went into the deadly touch.
            if (AllyIA* ally = game->map()->GetComponentInChildren<AllyIA>())
                fieldAt = ally->GetTransform()->Position();
            h.Step();
        }
        ASSERT_TRUE(ragdoll->ActiveSelf());
        const float speed = glm::length(Pelvis(ragdoll.Get())->Velocity());
        const glm::vec3 lay = ragdoll->GetTransform()->Position();
        const glm::vec3 scale = ragdoll->GetTransform()->LossyScale();
        const glm::vec3 source = c.source(ragdoll.Get());
        // The ragdoll and the power's remains must be gone before the twin is placed on the same
        // spot, or they could disturb its body.
        engine::Object::Destroy(ragdoll.Get());
        Clear();
        h.Step();

        Enemy* twin = Foe(YARD + glm::vec3(0, 0, 12), nullptr);
        twin->GetTransform()->SetPosition(lay);
        // The energy ball shrinks its caster, so the twin has to be given the same size to be
        // comparable.
        twin->GetTransform()->SetLocalScale(scale);
        engine::GameObject* twinRagdoll = twin->ragdoll.Get();
        twin->Die(true, c.force, source);
        const float expected = glm::length(Pelvis(twinRagdoll)->Velocity());
        // A zero here would also make the tolerance below zero, and two bodies at rest would pass
        // as a match.
        EXPECT_GT(expected, 0.0f);
        EXPECT_NEAR(speed, expected, expected * 0.05f);
        engine::Object::Destroy(twinRagdoll);
        h.Step();
    }
}

TEST_F(PowersFixture, AnAutoDestroyRemovesItsObjectAfterItsDelayInGameTime) {
    engine::GameObject* o = PlaceText(
        R"({"name": "Short", "components": [{"type": "AutoDestroy", "fields": {"_delay": 1.5}}]})", YARD);
    engine::Ref<engine::GameObject> ref(o);
    engine::GameObject* d =
        PlaceText(R"({"name": "Default", "components": [{"type": "AutoDestroy"}]})", YARD);
    EXPECT_FLOAT_EQ(d->GetComponent<AutoDestroy>()->_delay, 5.0f);
    h.StepSeconds(1.0);
    // With the time scale at 0 the two seconds below add nothing to the delay. Had they counted, 3
    // seconds would have passed against a delay of 1.5.
    engine::Time::SetTimeScale(0.0f);
    h.StepSeconds(2.0);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_TRUE(ref) << "stood still while the game was paused";
    // 1.0 and 0.6 seconds of game time make 1.6, just past the delay.
    h.StepSeconds(0.6);
    EXPECT_FALSE(ref);
}

TEST_F(PowersFixture, TheSpinnersBladesEndWhatTheyReachButNeverTheirWielder) {
    Play();
    engine::Ref<Enemy> spinner(Foe(YARD, Current()));
    // Given another step on purpose: the blades ask for no step, unlike the search that the pulse
    // and the attraction use.
    engine::Ref<Enemy> beside(Foe(YARD + glm::vec3(1.2f, 0, 0.6f), Elsewhere()));
    spinner->DoSpinner();
    // Stays below the two seconds after which the spinner dies by itself, so its survival says
    // something about the blades.
    h.StepSeconds(1.5);
    EXPECT_FALSE(beside) << "any enemy, whatever its step";
    EXPECT_TRUE(spinner);
}

// The enemy templates' own bodies, standing on the ground under gravity, give way to the pull.
TEST_F(PowersFixture, AnAttractionDragsAStandingEnemyOfTheTemplatesAcrossTheGround) {
    Play();
    Walkable();
    // Made with Foe and not Floating, so it keeps the mass and gravity of its template.
    Enemy* standing = Foe(YARD + glm::vec3(5, 0, 0), Current());
    // Lets the enemy settle on the ground first, so the distance measured is due to the pull.
    h.StepSeconds(0.5);
    const glm::vec3 before = standing->GetTransform()->Position();
    Power<AttractPower>("Powers/Attract", YARD + glm::vec3(0, 1, 0))->LaunchAttract();
    h.StepSeconds(1.5);
    EXPECT_LT(standing->GetTransform()->Position().x, before.x - 1.0f);
}
