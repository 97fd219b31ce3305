/*
 * Strikes, drops and fires breakable props (a crate, a wall, TNT blocks and a turret) in a running
 * scene and checks what they leave behind. A test places a prefab near YARD, then either overlaps
 * it with a kinematic trigger that carries Kill or calls the prop's own method. It then advances
 * the scene and reads the outcome from sound counts and from objects under the map or at the scene
 * root. Props and enemies may destroy themselves, so a test that looks at one afterwards holds it
 * in an engine::Ref. The waits between checks are chosen to fall on either side of an expected
 * change, so altering one can move a check past it.
 */
#include "PropsFixture.h"

#include "Src/Scripts/CannonBomb.h"
#include "Src/Scripts/Kill.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/SimpleBreak.h"
#include "Src/Scripts/TNT.h"
#include "Src/Scripts/Turret.h"
#include "Src/Scripts/WallBreak.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <functional>
#include <string>

using namespace Holvane;
using namespace props_test;

namespace {

struct BreakFixture : PropsFixture {
    // A lethal touch at `at`, as a swung weapon gives.
    engine::GameObject* Blade(glm::vec3 at) {
        auto* o = engine::GameObject::Create("Blade");
        o->GetTransform()->SetPosition(at);
        // Kinematic, so gravity and contacts leave the blade where it was put.
        o->AddComponent<engine::Rigidbody>()->SetKinematic(true);
        auto* c = o->AddComponent<engine::SphereCollider>();
        c->SetTrigger(true);
        c->SetRadius(0.3f);
        o->AddComponent<Kill>()->ejection = true;
        return o;
    }
    engine::GameObject* MapObject() const { return game->map()->GetGameObject(); }
    // Looks at direct children only and matches by prefix, so a name with something added at its
    // end still counts.
    int MapChildren(const std::string& prefix) const {
        int n = 0;
        engine::Transform* t = MapObject()->GetTransform();
        for (size_t i = 0; i < t->ChildCount(); ++i)
            if (t->Child(i)->Name().starts_with(prefix)) ++n;
        return n;
    }
    // Needs the exact name at the top level of the scene. An effect parented to the map would not
    // be counted here, which is how a test tells the two places apart.
    int RootObjects(const std::string& name) const {
        int n = 0;
        for (engine::GameObject* o : engine::Runtime::ActiveScene().Roots())
            if (o->Name() == name) ++n;
        return n;
    }
};

TEST_F(BreakFixture, ACrateBreaksOnceIntoAShortLivedCopyAndLeavesItsEffectsAtTheRoot) {
    engine::GameObject* crate = Place("Props/BreakableCrate", YARD + glm::vec3(0, 0.3f, 0));
    crate->GetTransform()->SetLocalScale(glm::vec3(1.5f));
    auto* breakable = crate->GetComponent<SimpleBreak>();
    // The crate is destroyed by the break, so the raw pointer must not be used after the next
    // step. The reference turns false instead.
    engine::Ref<engine::GameObject> ref(crate);
    Seconds(0.2);
    Blade(crate->GetTransform()->Position());
    breakable->Destructible(false, 0, {}); // the blade's own hit follows in the same step
    h.Step();
    EXPECT_FALSE(ref);
    // Two hits arrived in one step, yet there is one sound and one broken copy.
    EXPECT_EQ(Plays("CrateBreak"), 1);
    EXPECT_EQ(MapChildren("BrokenCrate"), 1);
    engine::GameObject* broken = MapObject()->FindChild("BrokenCrate");
    ASSERT_NE(broken, nullptr);
    // The copy takes over the scale of 1.5 given to this crate.
    EXPECT_EQ(broken->GetTransform()->LocalScale(), glm::vec3(1.5f));
    EXPECT_EQ(RootObjects("Dust"), 1);
    EXPECT_EQ(RootObjects("Distortion"), 1);

    game->Reset(); // a new map right after the break keeps the effects
    h.Step();
    EXPECT_EQ(RootObjects("Dust"), 1);
    Seconds(3.0);
    EXPECT_EQ(RootObjects("Dust"), 0) << "effects remove themselves";
    EXPECT_EQ(MapChildren("BrokenCrate"), 0);
}

TEST_F(BreakFixture, AWallLetsItsPiecesFallAndShrinkThenRemovesThemButKeepsItself) {
    Play();
    engine::GameObject* wall = Place("Props/BreakableWall", YARD);
    auto* breakable = wall->GetComponent<WallBreak>();
    ASSERT_EQ(breakable->PieceCount(), 30u);
    // The pieces sit under an object of their own, apart from the wall that carries WallBreak.
    // That object goes away later while the wall stays.
    engine::Ref<engine::GameObject> pieces(breakable->Wall());
    // Collected while the wall is whole. These raw pointers are good only as long as `pieces`
    // lives, which is why the last use of them comes after an assertion on it.
    auto bodies = pieces->GetComponentsInChildren<engine::Rigidbody>();
    for (auto* rb : bodies)
        EXPECT_TRUE(rb->IsKinematic());
    Seconds(0.5);
    // Half a second without a hit changes nothing: the first piece is still 0.48 by 0.384 by 0.4.
    EXPECT_EQ(bodies.front()->GetTransform()->LocalScale(), glm::vec3(0.5f * 0.96f, 0.4f * 0.96f, 0.4f));

    // With a radius of 0.3 and a centre 0.3 in front, the blade just reaches the wall's own plane.
    Blade(YARD + glm::vec3(0, 1, 0.3f));
    h.Step(2);
    EXPECT_TRUE(breakable->IsBroken());
    EXPECT_EQ(Plays("WallBreak"), 1);
    for (auto* rb : bodies)
        EXPECT_FALSE(rb->IsKinematic());
    EXPECT_EQ(MapChildren("Dust"), 1);
    // A strong hit on a wall already broken is ignored, so the sound count stays at one.
    breakable->Destructible(true, 1000, {});
    EXPECT_EQ(Plays("WallBreak"), 1);
    // Stops just before the removal, when the pieces have shrunk to 0.01 but still exist. The 0.2
    // s that follows carries the test past it.
    Seconds(1.85);
    ASSERT_TRUE(pieces);
    EXPECT_NEAR(bodies.front()->GetTransform()->LocalScale().x, 0.01f, 1e-4f);
    Seconds(0.2);
    EXPECT_FALSE(pieces);
    EXPECT_NE(wall->GetComponent<WallBreak>(), nullptr);
}

struct TntFixture : BreakFixture {
    // Returns a raw pointer that dies with the block once it has exploded. Callers that look later
    // wrap it in a reference.
    TNT* Block(glm::vec3 at, bool unbreakable) {
        auto* tnt = Place("Props/Tnt", at)->GetComponent<TNT>();
        tnt->_unbreakable = unbreakable;
        return tnt;
    }
};

TEST_F(TntFixture, HitsAndHardLandingsSetABlockOffUnlessItIsUnbreakableAndTheEventAlwaysDoes) {
    struct Case {
        const char* name;
        bool unbreakable;
        float dropFrom; // 0: resting on the floor
        bool hit, event, explodes;
    };
    const Case cases[] = {
        {"hit", false, 0, true, false, true},
        {"hit unbreakable", true, 0, true, false, false},
        {"hard landing", false, 3.0f, false, false, true},
        {"hard landing unbreakable", true, 3.0f, false, false, false},
        {"gentle landing", false, 0.02f, false, false, false},
        {"event unbreakable", true, 0, false, true, true},
    };
    float x = -12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 0.4 is half the block's height, so a drop of 0 rests on the floor and a drop of 3 starts
        // with the centre at 3.4. The cases stand 4 apart, from x = -8 to 12.
        const glm::vec3 at = YARD + glm::vec3(x += 4, 0.4f + c.dropFrom, 0);
        engine::Ref<TNT> tnt(Block(at, c.unbreakable));
        // Counted before the wait, because a dropped block goes off during it.
        const int before = Plays("Explosion");
        Seconds(1.5);
        if (c.hit && tnt) Blade(tnt->GetTransform()->Position());
        // Without arguments the call sets off even an unbreakable block, as the last row expects.
        if (c.event && tnt) tnt->Destructible();
        Seconds(0.2);
        // A block that went off on landing may already be gone here. The checks below cover that
        // case through the sound and the reference.
        if (tnt) {
            EXPECT_EQ(tnt->HasExploded(), c.explodes);
            EXPECT_EQ(tnt->Blast()->ActiveSelf(), c.explodes);
        }
        Seconds(0.5);
        EXPECT_EQ(Plays("Explosion") - before, c.explodes ? 1 : 0);
        EXPECT_EQ(static_cast<bool>(tnt), !c.explodes) << "gone once its blast has grown";
        if (tnt) engine::Object::Destroy(tnt->GetGameObject());
        h.Step();
    }
}

TEST_F(TntFixture, ABlockGoesOffByItsOwnFallNotByTheSpeedItIsStruckWith) {
    // Gravity is off for the moving bodies, so each keeps the speed it is given until it meets
    // something. The floor's top is at height 0; the block is 0.8 high.
    struct Case {
        const char* name;
        float blockHeight, blockSpeed; // vertical, up positive
        bool below;                    // a unit box under the block: touching it, or rising to it
        float belowSpeed;
        bool explodes;
    };
    // Landing at 1 a second sets a block off and at 0.5 does not, so the limit lies between them.
    // Starting at 0.45, the block's underside is 0.05 above the floor and meets it after 0.05 s or
    // 0.1 s.
    const Case cases[] = {
        {"at rest, struck from below by a rising body", 3.0f, 0.0f, true, 3.0f, false},
        {"falling at 1 a second onto the floor", 0.45f, -1.0f, false, 0.0f, true},
        {"falling at 0.5 a second onto the floor", 0.45f, -0.5f, false, 0.0f, false},
        {"falling onto a body that falls faster", 3.0f, -2.0f, true, -4.0f, true},
    };
    float x = -12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec3 at = YARD + glm::vec3(x += 5, c.blockHeight, 0);
        TNT* tnt = Block(at, false);
        auto* rb = tnt->GetComponent<engine::Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetVelocity({0, c.blockSpeed, 0});
        if (c.below) {
            // Rising from 0.6 below the block, or pressed against its underside while falling.
            const float gap = c.belowSpeed > 0 ? 0.6f : -0.02f;
            auto* o = engine::GameObject::Create("Below");
            // Half the block, the gap and half the unit box. The rising box starts at 3 - 1.5 =
            // 1.5 and closes its gap of 0.6 in 0.2 s. The falling one starts at 2.12, and at 4 a
            // second it drops 1.6 in the 0.4 s wait, just short of the floor.
            o->GetTransform()->SetPosition(at - glm::vec3(0, 0.4f + gap + 0.5f, 0));
            o->AddComponent<engine::BoxCollider>();
            auto* body = o->AddComponent<engine::Rigidbody>();
            body->SetUseGravity(false);
            body->SetVelocity({0, c.belowSpeed, 0});
        }
        const int before = Plays("Explosion");
        Seconds(0.4);
        EXPECT_EQ(Plays("Explosion") - before, c.explodes ? 1 : 0);
    }
}

TEST_F(TntFixture, ABlastSetsOffNeighboursAndEndsEnemiesButNotAnUnarmedUnbreakableBlock) {
    Play();
    TNT* first = Block(YARD + glm::vec3(0, 0.4f, 0), false);
    TNT* second = Block(YARD + glm::vec3(1.5f, 0.4f, 0), false);
    TNT* hard = Block(YARD + glm::vec3(-1.5f, 0.4f, 0), true);
    engine::Ref<Enemy> enemy(Spawn(YARD + glm::vec3(0, 0, 1.5f)));
    Seconds(0.5);
    first->Destructible(false, 0, {});
    // The repeated hit must not count: the total of two explosions below is this block and its
    // neighbour.
    first->Destructible(false, 0, {});
    Seconds(0.3);
    // Read through a raw pointer, so the wait above must end before an exploded block is removed.
    EXPECT_TRUE(second->HasExploded());
    EXPECT_FALSE(hard->HasExploded());
    EXPECT_FALSE(enemy);
    Seconds(0.5);
    EXPECT_EQ(Plays("Explosion"), 2) << "no block explodes twice";
    EXPECT_GE(MapChildren("BrokenTnt"), 2);
    Seconds(2.0);
    EXPECT_EQ(MapChildren("BrokenTnt"), 0);
}

TEST_F(TntFixture, ABlockThatGoesOffAndABombsBlastShakeThePlayersCameraOnceThenLeaveItInPlace) {
    Play();
    Holvane::Cam* cam = game_test::Links::Cam();
    ASSERT_TRUE(cam && cam->hvCamera);
    engine::Transform* eye = cam->hvCamera->GetTransform();
    const glm::vec3 base = cam->BasePos();
    // The farthest the camera strays from its place over `seconds`.
    auto strays = [&](double seconds) {
        // Samples after each step and keeps the largest distance, since a shake returns to its
        // start and the final position alone would show nothing.
        float most = 0.0f;
        for (double t = 0; t < seconds; t += h.Dt()) {
            h.Step();
            most = std::max(most, glm::distance(eye->LocalPosition(), base));
        }
        return most;
    };
    struct Case {
        const char* name;
        std::function<void()> setOff;
    };
    const Case cases[] = {
        // Dropped from three units: it lands hard and goes off, as one knocked off a ledge does.
        {"tnt", [&] { Block(YARD + glm::vec3(0, 3.4f, 0), false); }},
        {"bomb",
         [&] {
             auto* bomb = Place("Props/CannonBomb", YARD + glm::vec3(3, 0.5f, 0))->GetComponent<CannonBomb>();
             bomb->SetTarget(YARD + glm::vec3(0.5f, 0.2f, 0));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the second case this also shows that the first shake has died away.
        EXPECT_LT(strays(0.3), 1e-5f) << "still before anything goes off";
        c.setOff();
        // The heavy shake: half a unit at most, over half a second, once.
        const float most = strays(1.5);
        // The 1.5 s watched must hold both the delay before the blast and the half second of
        // shaking, or the camera would not be back in place below.
        EXPECT_GT(most, 0.05f);
        EXPECT_LE(most, 0.5f + 1e-3f);
        EXPECT_LT(glm::distance(eye->LocalPosition(), base), 1e-5f);
        EXPECT_LT(strays(0.5), 1e-5f) << "a blast shakes once";
    }
}

struct TurretFixture : BreakFixture {
    Turret* turret = nullptr;
    void SetUp() override {
        // The base set-up comes first because it builds the scene that Play and Place work in. The
        // step at the end gives the turret a frame before a test fires it.
        BreakFixture::SetUp();
        Play();
        turret = Place("Props/Turret", YARD)->GetComponent<Turret>();
        h.Step();
    }
    Player* ThePlayer() const { return h.Find("Player")->GetComponent<Player>(); }
};

TEST_F(TurretFixture, WithNoEnemyControlledFiringLeavesTheTurretIdle) {
    ThePlayer()->LoseTarget();
    turret->Fire();
    Seconds(0.5);
    EXPECT_FALSE(turret->IsFiring());
    EXPECT_EQ(MapChildren("TurretBullet"), 0);
}

TEST_F(TurretFixture, TheControlledEnemyIsSeatedTheGunFiresForTenSecondsThenTheEnemyDies) {
    Enemy* e = Spawn(YARD + glm::vec3(2, 0, 0));
    engine::Ref<Enemy> ref(e);
    ThePlayer()->LoseTarget();
    ThePlayer()->SetTarget(e);
    ASSERT_EQ(ThePlayer()->Target(), e);
    turret->Fire();
    // No step has run since Fire, so the seating, the disabled colliders and the frozen body are
    // all done inside that call.
    EXPECT_EQ(turret->SeatedEnemy(), e);
    EXPECT_TRUE(e->sitting);
    EXPECT_FALSE(e->Enabled());
    EXPECT_EQ(e->GetTransform()->Parent(), turret->Seat());
    for (auto* c : e->GetComponentsInChildren<engine::Collider>(true))
        EXPECT_FALSE(c->Enabled());
    EXPECT_EQ(e->rb()->Constraints(), engine::RigidbodyConstraints::FreezeAll);
    h.Step();
    EXPECT_EQ(e->GetComponent<AIEnemy>(), nullptr);
    Seconds(1.0);
    EXPECT_NEAR(glm::length(e->GetTransform()->LocalPosition()), 0.0f, 1e-3f) << "jumped onto the seat";

    // One bullet a wait of 0.1 s; each lives 1 s, so about ten are in flight.
    const int flying = MapChildren("TurretBullet");
    // A life of 1 s at one bullet every 0.1 s gives ten, with one either way for where the steps
    // fall.
    EXPECT_GE(flying, 9);
    EXPECT_LE(flying, 11);
    engine::Time::SetTimeScale(0.0f);
    // Twice the firing time passes with game time stopped, so a timer on real time would have
    // ended here.
    Seconds(20.0);
    EXPECT_TRUE(turret->IsFiring()) << "the ten seconds run on game time";
    EXPECT_TRUE(ref);
    engine::Time::SetTimeScale(1.0f);

    turret->Fire(); // a second event while firing changes nothing
    // About 9 s of game time have now passed, and the next wait brings it to about 10.2 s. Had the
    // second Fire restarted the ten seconds, the turret would run to about 11 s and not be spent
    // yet.
    Seconds(8.0);
    EXPECT_TRUE(ref) << "the seated enemy lives while the turret fires";
    Seconds(1.2);
    EXPECT_TRUE(turret->IsSpent());
    EXPECT_FALSE(ref);
    for (auto* r : turret->GetComponentsInChildren<engine::MeshRenderer>(true))
        EXPECT_EQ(r->SharedMaterial(), turret->_deathMat.get());
    // Longer than a bullet's life of 1 s, so the last ones fired are gone too.
    Seconds(1.5);
    EXPECT_EQ(MapChildren("TurretBullet"), 0) << "no bullet leaves a spent turret";
}

} // namespace
