// The five bonus powers on the game scene, with enemies set up in a yard off the map: the
// cool-downs on the game clock, one hole per enemy taken, the reach of lightning across steps,
// the spike ball's host dying once, and the faults each power guards against.
#include "PropsFixture.h"

#include "Src/Packages/Scripts/BonusModule.h"
#include "Src/Scripts/Bonuses/BlackHole.h"
#include "Src/Scripts/Bonuses/BlackHoleBehaviour.h"
#include "Src/Scripts/Bonuses/LaserLink.h"
#include "Src/Scripts/Bonuses/Lightning.h"
#include "Src/Scripts/Bonuses/Meteor.h"
#include "Src/Scripts/Bonuses/MeteorBehaviour.h"
#include "Src/Scripts/Bonuses/SpikeBall.h"
#include "Src/Scripts/Bonuses/SpikeBallBehaviour.h"
#include "Src/Scripts/Menus/BActions/BAction5.h"
#include "Src/Scripts/Player/Character.h"
#include "Src/Scripts/Player/Player.h"

#include "engine/animation/tween/Tweens.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"

#include <functional>
#include <string>
#include <vector>

using namespace Holvane;
using props_test::YARD;

namespace {

// The helpers hang what they spawn under the map, where OnMap can count what the powers leave
// behind. An enemy from Take is in the player's hold and belongs to the step in play, while one
// from Bystander just stands there and leaves the hold as it was.
struct BonusPowers : props_test::PropsFixture {
    Player* player() const { return h.Find("Player")->GetComponent<Player>(); }
    // Finds the power by its runtime type among the module's instances, so the test drives the
    // same object that the player's button reaches. Gives null when the list has no such type, and
    // callers dereference the result without checking.
    template <class T> T* Power() const {
        for (const auto& bonus : BonusModule::Instance()->bonuses())
            if (T* found = dynamic_cast<T*>(bonus.Get())) return found;
        return nullptr;
    }
    // A fresh enemy of the step in play at `at` (off the yard's centre), under the laser's hand.
    Enemy* Take(glm::vec3 at = {0, 0, 0}) {
        Enemy* e = Spawn(YARD + at);
        e->GetTransform()->SetParent(game->map()->GetTransform(), true);
        e->hisStep = game->map()->currentStep();
        // The old target is let go before the new one is taken, so a second Take in the same test
        // moves the hold to the newcomer and the earlier enemy stays on the map unheld.
        player()->LoseTarget();
        player()->SetTarget(e);
        return e;
    }
    // An enemy brought to `at` once it is up, so nothing there ends it before it stands.
    Enemy* Bystander(glm::vec3 at) {
        Enemy* e = Spawn(YARD + glm::vec3(0, 0, -60));
        e->GetTransform()->SetParent(game->map()->GetTransform(), true);
        e->GetTransform()->SetPosition(YARD + at);
        return e;
    }
    int OnMap(const std::string& name) const {
        // The search takes in inactive children. Objects already marked for destruction still sit
        // in the hierarchy until the frame ends, so they are left out of the count. Totals build
        // up over a test, and callers either expect the running sum or compare with a count taken
        // earlier.
        const auto all = game->map()->GetComponentsInChildren<engine::Transform>(true);
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](engine::Transform* t) {
            return t->Name() == name && !t->GetGameObject()->IsDestroyPending();
        }));
    }
    // Frames up to exactly `clock` seconds of game time.
    void StepTo(double clock) {
        // The usual frame length is kept and put back at the end. Steps are 0.02 s at most and the
        // last is cut to fit: from 0.99 to 1.0 it is 0.01. The tiny tolerance stops rounding from
        // asking for one more, near-empty step. The game clock must be running, or the loop would
        // not end.
        const double dt = h.Dt();
        while (engine::Time::GameTimeD() < clock - 1e-9) {
            h.SetDt(std::min(0.02, clock - engine::Time::GameTimeD()));
            h.Step();
        }
        h.SetDt(dt);
    }
};

} // namespace

TEST_F(BonusPowers, LaunchesWaitTheirRateOnTheGameClockAndStandStillAtTimeScaleZero) {
    struct Launcher {
        const char* name;
        std::function<void()> press;
        std::function<float()> launchTime;
    };
    // BAction5 is a second way to launch meteors, with a launch time of its own. It borrows the
    // power's template so both launchers make the same "Meteor" objects for OnMap to count.
    auto* button = engine::GameObject::Create("Meteor button")->AddComponent<BAction5>();
    button->_meteorTemplate = Power<Meteor>()->_meteorTemplate;
    // Lightning and Meteor answer the same extra button, so each is switched on just for its own
    // press and off again after it. Left on, one press would fire both and mix up their launch
    // times.
    const std::vector<Launcher> launchers{
        {"Lightning",
         [&] {
             Power<Lightning>()->Activate();
             player()->ActionExtra();
             Power<Lightning>()->Deactivate();
         },
         [&] { return Power<Lightning>()->_launchTime; }},
        {"Meteor",
         [&] {
             Power<Meteor>()->Activate();
             player()->ActionExtra();
             Power<Meteor>()->Deactivate();
         },
         [&] { return Power<Meteor>()->_launchTime; }},
        {"BAction5", [&] { button->LaunchMeteor(); }, [&] { return button->_launchTime; }},
    };
    struct Press {
        double clock;
        bool launches;
    };
    // Nothing before the rate has run from the start of the clock; then once every two seconds.
    const Press presses[] = {{1.0, false}, {2.0, true}, {3.9, false}, {4.1, true}};
    // Zero stands for a launch that has not happened yet. At clock 1.0 the launch times must still
    // equal it, which reads as no launch. At 2.0 they change, at 3.9 only 1.9 s have gone by, and
    // at 4.1 the gap is 2.1 s.
    std::vector<float> last(launchers.size(), 0.0f);
    for (const Press& p : presses) {
        StepTo(p.clock);
        for (size_t i = 0; i < launchers.size(); ++i) {
            SCOPED_TRACE(std::string(launchers[i].name) + " at " + std::to_string(p.clock));
            // A fresh enemy is held for every press, as the one before may have died of it. The
            // launchers' targets stand 3 units apart along x.
            Take(glm::vec3(3.0f * static_cast<float>(i), 0, 0));
            const int meteors = OnMap("Meteor");
            launchers[i].press();
            // A press that is refused must leave the launch time untouched; moving it would push
            // the next launch back with every early press.
            EXPECT_EQ(launchers[i].launchTime() != last[i], p.launches);
            // Index 0 is Lightning, which makes no meteors. The other two drop five per launch,
            // counted as a difference because meteors of an earlier launcher may still be on the
            // map.
            if (i > 0) {
                EXPECT_EQ(OnMap("Meteor") - meteors, p.launches ? 5 : 0);
            }
            last[i] = launchers[i].launchTime();
        }
    }
    // An advertisement holds the clock: real seconds pass, the cool-down does not.
    engine::Time::SetTimeScale(0.0f);
    // These three seconds are longer than the two-second rate, so a cool-down that ran on real
    // time would let the presses below through.
    h.StepSeconds(3.0);
    for (size_t i = 0; i < launchers.size(); ++i) {
        SCOPED_TRACE(std::string(launchers[i].name) + " at time scale 0");
        Take(glm::vec3(3.0f * static_cast<float>(i), 0, 0));
        launchers[i].press();
        EXPECT_EQ(launchers[i].launchTime(), last[i]);
    }
    // Time scale is set through a static call, not on the fixture, so it is put back before the
    // test ends.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(BonusPowers, OneHoleOpensPerControlledEnemy) {
    Power<BlackHole>()->Activate();
    // Kept by pointer so that a later case can hold this same enemy again.
    Enemy* a = Take({-5, 0, 0});
    struct Press {
        const char* what;
        std::function<void()> before;
        int holes;
    };
    // Hole counts are running totals, and no frame is stepped between presses, so no hole can
    // close in the meantime. Coming back to the first enemy opens a third hole: what blocks a
    // repeat is the enemy taken last, not a list of all those taken before.
    const Press presses[] = {
        {"first press", [] {}, 1},
        {"again on the same enemy", [] {}, 1},
        {"on another enemy",
         [&] {
             Take({5, 0, 0});
         },
         2},
        {"back on the first",
         [&] {
             player()->LoseTarget();
             player()->SetTarget(a);
         },
         3},
        {"with none held", [&] { player()->LoseTarget(); }, 3},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.what);
        p.before();
        player()->ActionExtra();
        EXPECT_EQ(OnMap("BlackHole"), p.holes);
    }
}

TEST_F(BonusPowers, LightningReachesTenUnitsOnEveryStepAndFollowsTheEnemyHeldWhenItFalls) {
    Power<Lightning>()->Activate();
    // Lightning refuses to fire until its rate has run from the start of the clock, so the first
    // press waits for two seconds.
    StepTo(2.0);
    Enemy* struck = Take();
    struct Victim {
        const char* what;
        glm::vec3 at;
        bool otherStep;
        bool dies;
    };
    // Distances between centres; a body reaches 0.35 beyond its centre.
    const Victim victims[] = {
        {"same step, 5 away", {5, 0, 0}, false, true},
        {"a later step, 9 away", {0, 0, 9}, true, true},
        {"a later step, 10.2 away: its body is within reach", {-10.2f, 0, 0}, true, true},
        {"a later step, 10.6 away", {0, 0, -10.6f}, true, false},
        {"20 away", {14, 0, 14}, false, false},
    };
    // A Ref turns null once its enemy is destroyed, so a death can be read after the strike
    // without touching a dangling pointer. The reach of 10 is measured to the body: 10.2 - 0.35 =
    // 9.85 is hit, 10.6 - 0.35 = 10.25 is not. The corner at (14, 14) is about 19.8 away.
    std::vector<engine::Ref<Enemy>> placed;
    for (const Victim& v : victims) {
        Enemy* e = Bystander(v.at);
        // A null step differs from the step in play, which is enough to make the enemy count as
        // one from elsewhere on the map.
        e->hisStep = v.otherStep ? nullptr : game->map()->currentStep();
        placed.emplace_back(e);
    }
    engine::Ref<Enemy> held(struck);
    player()->ActionExtra();
    // The strike comes about a quarter of a second after the press, so the checks fall on both
    // sides of it, at 0.2 s and 0.3 s.
    h.StepSeconds(0.2);
    EXPECT_TRUE(held) << "a quarter of a second later";
    h.StepSeconds(0.1);
    for (size_t i = 0; i < placed.size(); ++i)
        EXPECT_EQ(!placed[i], victims[i].dies) << victims[i].what;
    EXPECT_EQ(OnMap("FxLightning"), 2 + 3) << "the held enemy twice, then each one in reach";

    // The strike falls on whoever is held when it comes, and on nobody once none is.
    StepTo(5.0);
    // Presses at 2.0, 5.0 and 8.0 are three seconds apart, so the cool-down has run out before
    // each one and cannot be the reason that an enemy lives.
    engine::Ref<Enemy> first(Take());
    player()->ActionExtra();
    // The hold moves between the press and the strike. The new enemy stands 30 units off, so the
    // first is outside the reach of a strike centred on the second, and its survival shows which
    // centre was used.
    engine::Ref<Enemy> late(Take({0, 0, 30}));
    h.StepSeconds(0.3);
    EXPECT_FALSE(late) << "the enemy held when the strike comes";
    EXPECT_TRUE(first) << "thirty units off it";
    StepTo(8.0);
    engine::Ref<Enemy> kept(Take({0, 0, -30}));
    player()->ActionExtra();
    player()->LoseTarget();
    h.StepSeconds(0.3);
    EXPECT_TRUE(kept) << "nobody held at the strike: nobody struck";
}

TEST_F(BonusPowers, TheSpikeBallsHostDiesExactlyOnceTwoSecondsAfterItLastRolledOrWasHeld) {
    SpikeBall* bonus = Power<SpikeBall>();
    bonus->Activate();
    struct Case {
        const char* what;
        std::function<void()> after; // run once the ball is made
        double diesAfter;            // seconds after `after`; negative: it lives on
    };
    // The countdown of two seconds starts when the host is neither rolling nor held. A jump's roll
    // lasts 0.75 s, which gives 0.75 + 2.0 = 2.75 after the release. A move that is raised and not
    // ended keeps the ball rolling, so no countdown starts.
    const Case cases[] = {
        {"let go at once", [&] { player()->LoseTarget(); }, 2.0},
        {"held on", [] {}, -1.0},
        {"let go after a jump's roll",
         [&] {
             player()->OnJump.Raise(8.0f);
             player()->LoseTarget();
         },
         2.75},
        {"rolling on after it was let go",
         [&] {
             player()->OnMove.Raise(glm::vec3(0, 0, -1));
             player()->LoseTarget();
         },
         -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Ref<Enemy> host(Take());
        // Without gravity the host does not fall during the seconds the test waits.
        host->GetComponent<engine::Rigidbody>()->SetUseGravity(false);
        player()->ActionExtra();
        ASSERT_NE(host->GetComponentInChildren<SpikeBallBehaviour>(), nullptr);
        h.Step();
        c.after();
        const int punches = Plays("Punch");
        // A host meant to live is watched for 3.5 s, past the latest death of 2.75 s. The two
        // checks sit 0.1 s either side of the moment: for a death at 2.0 they come at 1.9 and 2.1.
        const double until = c.diesAfter < 0 ? 3.5 : c.diesAfter;
        h.StepSeconds(until - 0.1);
        EXPECT_TRUE(host);
        h.StepSeconds(0.2);
        EXPECT_EQ(!host, c.diesAfter >= 0);
        // The sound is counted as well as the death, since a host that died twice would look just
        // as gone but would have played "Punch" two times.
        EXPECT_EQ(Plays("Punch") - punches, c.diesAfter >= 0 ? 1 : 0) << "one death";
        // A surviving host is removed with its ball before the next case, so it cannot die later
        // and add its own "Punch" to that case's count.
        if (host) engine::Object::DestroyImmediate(host->GetGameObject());
        player()->LoseTarget();
    }
}

TEST_F(BonusPowers, TheSpikeBallTakesTheEnemyOverOnceAndSparesItsHost) {
    SpikeBall* bonus = Power<SpikeBall>();
    bonus->Activate();
    Enemy* host = Take();
    // The child and the radius are read before the press, because the takeover hides the one and
    // doubles the other.
    engine::GameObject* first = host->GetTransform()->Child(0)->GetGameObject();
    const float radius = host->GetComponent<engine::CapsuleCollider>()->Radius();
    player()->ActionExtra();
    // The second press must change nothing. Had it taken the enemy over again, the radius would be
    // four times the original and there would be two puffs of smoke.
    player()->ActionExtra();
    EXPECT_EQ(host->GetComponentsInChildren<SpikeBallBehaviour>().size(), 1u) << "one ball per enemy";
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_FLOAT_EQ(host->GetComponent<engine::CapsuleCollider>()->Radius(), radius * 2.0f);
    EXPECT_EQ(OnMap("SpikeSmoke"), 1);
    h.Step();
    EXPECT_EQ(Plays("Mutation"), 1);
    // Another enemy walking into the ball dies; the host's own body never sets it off.
    engine::Ref<Enemy> victim(Bystander({1.2f, 0, 0}));
    h.StepSeconds(0.1);
    EXPECT_FALSE(victim);
    EXPECT_TRUE(engine::Ref<Enemy>(host));
    EXPECT_EQ(OnMap("SpikeHit"), 1);

    // A jump's roll ends on time only if the ball is still there; one gone with its host is skipped.
    player()->OnJump.Raise(8.0f);
    // The host goes while the roll of 0.75 s is still under way, so the end of that roll falls due
    // within the next second with no ball left to act on.
    engine::Object::DestroyImmediate(host->GetGameObject());
    h.StepSeconds(1.0);
    EXPECT_EQ(bonus->_ball.Get(), nullptr);
    player()->OnMove.Raise(glm::vec3(1, 0, 0)); // no ball: nothing to roll

    // An enemy ended earlier in the frame is no host.
    Enemy* doomed = Take({0, 0, 5});
    // Die leaves the object in place until the frame ends, so the player still holds it when the
    // button is pressed. The power has to ask whether the enemy has ended, not just whether there
    // is one.
    doomed->Die(false, 0, doomed->GetTransform()->Position());
    player()->ActionExtra();
    EXPECT_EQ(doomed->GetComponentInChildren<SpikeBallBehaviour>(), nullptr);
}

TEST_F(BonusPowers, AMeteorExplodesOnceWhateverItTouchesAndMeteorsPassThroughEachOther) {
    // Two meteors side by side in the air, one more on an enemy standing on the floor.
    engine::GameObject* a = Place("Bonuses/Powers/Meteor", YARD + glm::vec3(-6, 10, 0));
    engine::GameObject* b = Place("Bonuses/Powers/Meteor", YARD + glm::vec3(-5.5f, 10, 0));
    engine::Ref<Enemy> hit(Bystander({0, 0, 0}));
    engine::Ref<Enemy> near(Bystander({2.5f, 0, 0}));
    engine::Ref<Enemy> far(Bystander({4, 0, 0}));
    // Placed low enough to touch the floor and the enemy in the same step, which gives two
    // contacts for one meteor. The blast reaches 3 units, so the enemy at 2.5 dies and the one at
    // 4 lives.
    engine::GameObject* c = Place("Bonuses/Powers/Meteor", YARD + glm::vec3(0, 0.4f, 0));
    const engine::Ref<engine::GameObject> onTheEnemy(c); // c dangles once it is gone
    // The pair in the air is half a unit apart. If meteors set each other off, both would have
    // exploded within these two steps.
    h.Step(2);
    EXPECT_FALSE(a->GetComponent<MeteorBehaviour>()->HasExploded());
    EXPECT_FALSE(b->GetComponent<MeteorBehaviour>()->HasExploded());
    EXPECT_TRUE(c->GetComponent<MeteorBehaviour>()->HasExploded());
    EXPECT_EQ(OnMap("MeteorExplosion"), 1) << "the floor and the enemy touched in one step: one explosion";
    EXPECT_FALSE(hit);
    EXPECT_FALSE(near) << "within three units";
    EXPECT_TRUE(far);
    EXPECT_EQ(h.Audio().CountOf("Meteor"), 1);
    h.StepSeconds(2.1);
    EXPECT_EQ(onTheEnemy.Get(), nullptr) << "gone two seconds after it went off";
}

TEST_F(BonusPowers, AnEnemyIsSwallowedOnceAndOneEndedOnTheWayInIsSkipped) {
    engine::GameObject* hole = Place("Bonuses/Powers/BlackHole", YARD);
    engine::Ref<Enemy> swallowed(Bystander({0.5f, 0, 0}));
    engine::Ref<Enemy> ended(Bystander({-0.5f, 0, 0}));
    h.StepSeconds(0.3); // the trigger opens at 0.2 s
    ASSERT_TRUE(swallowed && ended);
    EXPECT_TRUE(engine::Tweens::IsTweening(swallowed->GetTransform()));
    // Shut and opened again while they are inside: both touch it anew.
    auto* trigger = hole->GetComponent<engine::Collider>();
    trigger->SetEnabled(false);
    h.Step();
    trigger->SetEnabled(true);
    h.Step();
    // One enemy is destroyed while the hole is still drawing it in, so the frames that follow must
    // pass over it and go on with the other.
    engine::Object::DestroyImmediate(ended->GetGameObject());
    h.StepSeconds(0.3);
    // Kill returns how many tweens it stopped. The second touch must not start another set: that
    // would raise the count above three and have the enemy swallowed twice.
    EXPECT_EQ(engine::Tweens::Kill(swallowed->GetTransform()), 3) << "one shrink, one pull, one endless turn";
}

TEST_F(BonusPowers, TheHoleGrowsSwallowsWithItsSoundAndShutsAfterFiveSeconds) {
    engine::Ref<engine::GameObject> hole(Place("Bonuses/Powers/BlackHole", YARD));
    auto* trigger = hole->GetComponent<engine::Collider>();
    h.Step();
    EXPECT_FALSE(trigger->Enabled());
    engine::Ref<Enemy> inside(Bystander({0, 0, 0}));
    inside->Activation(); // its brain is awake
    h.StepSeconds(0.25);
    EXPECT_TRUE(trigger->Enabled());
    EXPECT_FALSE(inside->IsBrainOn()) << "on its way in it neither walks nor strikes";
    // Letting go of an enemy normally wakes its brain. One caught by the hole must stay asleep
    // through that, or it would walk while being pulled in.
    inside->StartControlled();
    inside->EndControlled(); // the laser lets go of it, which would wake it
    h.Step();
    EXPECT_FALSE(inside->IsBrainOn());
    h.StepSeconds(0.8);
    EXPECT_EQ(h.Audio().CountOf("BlackHole"), 1);
    EXPECT_TRUE(inside) << "it takes a second and a half to swallow";
    // Caught at about 0.2 s and swallowed 1.5 s later, the enemy ends near 1.7 s. The checks come
    // at roughly 1.05 s, when it is still there, and 1.8 s, when it is gone.
    h.StepSeconds(0.75);
    EXPECT_FALSE(inside);
    h.StepSeconds(1.1);
    EXPECT_NEAR(hole->GetTransform()->LocalScale().x, 3.0f, 0.05f);
    EXPECT_TRUE(trigger->Enabled());
    // Adding up the waits, the trigger is still open at about 2.9 s and off by 3.25 s. The hole
    // itself outlives its trigger and is gone by about 5.25 s.
    h.StepSeconds(0.35);
    EXPECT_FALSE(trigger->Enabled()) << "shut";
    h.StepSeconds(2.0);
    EXPECT_FALSE(hole);
}

TEST_F(BonusPowers, TheLinkRepeatsCommandsOnTheOthersOnlyAndSkipsTheEnded) {
    LaserLink* link = Power<LaserLink>();
    link->Activate();
    engine::Ref<Enemy> b(Bystander({4, 0, 0}));
    engine::Ref<Enemy> c(Bystander({-4, 0, 0}));
    engine::Ref<Enemy> far(Bystander({0, 0, 35}));
    // Taken last, so that the bystanders are already standing when the hold begins and the link
    // gathers its targets.
    Enemy* a = Take();
    EXPECT_EQ(link->Targets().size(), 3u) << "itself and the two within thirty units";
    EXPECT_TRUE(b->IsControlled() && c->IsControlled());
    EXPECT_FALSE(far->IsControlled());
    // The enemy is destroyed while still linked. Its entry stays in the list, so the command and
    // the drawing below both have to step over it.
    engine::Object::DestroyImmediate(c->GetGameObject());
    h.Log().Clear();
    player()->ActionB4();
    // Two lines in the log are one for the held enemy and one for the other. A third would mean
    // that the link had sent the command back to the enemy that the player already commands.
    EXPECT_EQ(h.Log().Count("INTERACT WITH"), 2) << "the held enemy once, from the player; the other once";
    h.Step();
    const auto& links = link->Links();
    ASSERT_EQ(links.size(), 3u);
    int drawn = 0;
    for (const auto& l : links)
        drawn += l.line && l.line->Enabled();
    EXPECT_EQ(drawn, 2) << "the ended enemy's line is off";
    player()->LoseTarget();
    EXPECT_FALSE(b->IsControlled());
    EXPECT_TRUE(link->Targets().empty());
    h.Step();
    EXPECT_EQ(OnMap("LinkLine"), 0);
    (void)a;
}

// Each controller a player can hold shows the icon of the bonus that uses its extra button.
TEST_F(BonusPowers, TheExtraButtonWearsTheActiveBonusIconOnEveryController) {
    for (const char* pad :
         {"Gamepad1", "Gamepad2", "Gamepad3", "Gamepad4", "Special1", "Special2", "Special3", "Special4"}) {
        SCOPED_TRACE(pad);
        player()->ChangeCharacterSpecial(
            engine::Resources::Load<engine::Template>(std::string("Gamepads/") + pad));
        h.Step();
        // Changing the special replaces the controller, so the pointer is fetched again for each
        // pad after a frame has passed.
        Character* controller = player()->character.Get();
        ASSERT_NE(controller->ActionExtraSprite.Get(), nullptr);
        for (Bonus* bonus : std::vector<Bonus*>{Power<BlackHole>(), Power<Lightning>(), Power<Meteor>(),
                                                Power<SpikeBall>(), Power<LaserLink>()}) {
            SCOPED_TRACE(bonus->key);
            const bool button = !dynamic_cast<LaserLink*>(bonus);
            // The button is hidden first, so finding it active afterwards can only come from this
            // bonus's Activate and not from the one before.
            controller->UseExtra(false);
            bonus->Activate();
            EXPECT_EQ(controller->ButtonActionExtra->ActiveInHierarchy(), button);
            if (button) {
                // An icon can fail to appear in three ways, each checked here: its object is
                // inactive, it has no texture, or it has no size.
                EXPECT_TRUE(controller->ActionExtraSprite->GetGameObject()->ActiveInHierarchy());
                EXPECT_NE(controller->ActionExtraSprite->sprite.texture, nullptr);
                EXPECT_GT(controller->ActionExtraSprite->Size().x, 0.0f);
            }
            bonus->Deactivate();
        }
    }
}
