/*
 * Exercises weapon templates, lethal contact, weapon swaps and pickups on enemies assembled in
 * code. The tests that need an enemy share a fixture stepping 1/64 s frames and one builder
 * function, whose recording component stands on the enemy's root so that a test can count the
 * kills and read where they came from. Contacts are produced either by calling the Kill handlers
 * directly with chosen colliders or by stepping the engine with bodies that overlap. Timing is
 * expressed in frames, so the step counts depend on the fixture's frame length.
 */
#include "Src/Scripts/Interfaces/IDestructible.h"
#include "Src/Scripts/Kill.h"
#include "Src/Scripts/LootableWeapon.h"
#include "Src/Scripts/WeaponsHolder.h"

#include "Zelmark/Scripts/HVBootstrapper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/Harness.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Holvane;
using WeaponType = WeaponsHolder::WeaponType_e;

namespace {

// The order follows WeaponType shifted by one, because value 0 is None: index 0, Axe, is type 1
// and index 5, Sword, is type 6. The names also complete the template paths, with the prefix
// "Weapons/" or "Weapons/Loot".
const char* const WeaponNames[] = {"Axe", "Bow", "Mass", "Spear0", "Spear1", "Sword"};

// Stands in for an enemy's death: records what lethal contact asked of it.
struct Victim : engine::Behaviour, IDestructible {
    struct Hit {
        bool ejection;
        int force;
        glm::vec3 source;
    };
    // One entry per call, in order and without merging repeats, so the size is the number of kills
    // asked for.
    std::vector<Hit> hits;
    // Nothing is destroyed here, so a victim stays in the scene and can be hit again within the
    // same test.
    void Destructible(bool ejection, int force, glm::vec3 forceSource) override {
        hits.push_back({ejection, force, forceSource});
    }
};
const auto regVictim = engine::Reflect<Victim>("WeaponsTestVictim").Base<engine::Behaviour>();

// An enemy as the weapons see it: tagged body on a kinematic capsule, every weapon in its hand
// (the current one shown), each Kill owned by the enemy.
struct FixtureEnemy {
    engine::GameObject* root = nullptr;
    engine::Collider* body = nullptr;
    // Stays null for an enemy built without a holder; Weapon and KillOf must not be called on such
    // an enemy.
    WeaponsHolder* holder = nullptr;
    Victim* victim = nullptr;

    engine::GameObject* Weapon(WeaponType t) const { return holder->Weapon(t); }
    Kill* KillOf(WeaponType t) const { return Weapon(t)->GetComponent<Kill>(); }
};

// Builds the whole enemy as one hierarchy and hands back raw pointers into it, which are of no use
// once the root is destroyed. The weapon shown follows from `current`, and with `withHolder` false
// there is neither a hand nor a weapon.
FixtureEnemy MakeEnemy(const std::string& name, glm::vec3 position, WeaponType current = WeaponType::Sword,
                       bool withHolder = true) {
    FixtureEnemy e;
    engine::Runtime::BeginBuild();
    e.root = engine::GameObject::Create(name);
    e.root->SetTag("Enemy");
    e.root->GetTransform()->SetPosition(position);
    // A kinematic body is not pushed by contacts or gravity, so overlapping enemies stay where a
    // test puts them.
    e.root->AddComponent<engine::Rigidbody>()->SetKinematic(true);
    auto* capsule = e.root->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.35f);
    capsule->SetHeight(1.8f);
    // With a height of 1.8 the capsule spans 0 to 1.8 above the root, which puts the root's
    // position at the feet.
    capsule->SetCenter({0.0f, 0.9f, 0.0f});
    e.body = capsule;
    e.victim = e.root->AddComponent<Victim>();
    if (withHolder) {
        auto* hand = engine::GameObject::Create("Hand", e.root);
        hand->GetTransform()->SetLocalPosition({0.4f, 1.0f, 0.0f});
        // The empty first entry lets a WeaponType value index the list directly: the weapon made
        // at i = 0 lands at index 1, which is Axe.
        std::vector<engine::Ref<engine::GameObject>> weapons(1); // None: unarmed
        for (int i = 0; i < 6; ++i) {
            auto* w = engine::Object::Instantiate(
                engine::Resources::Load<engine::Template>(std::string("Weapons/") + WeaponNames[i]), hand);
            // For Sword, value 6, only i = 5 is shown. For None, value 0, no i matches and all six
            // stay hidden.
            w->SetActive(i + 1 == static_cast<int>(current));
            // Kill spares its origin, so this must be the root that carries the body and the
            // Victim; the templates come without one.
            w->GetComponent<Kill>()->origin = engine::Ref<engine::GameObject>(e.root);
            weapons.emplace_back(w);
        }
        e.holder = e.root->AddComponent<WeaponsHolder>();
        e.holder->weapons = weapons;
        e.holder->currentWeapon = current;
    }
    engine::Runtime::EndBuild({e.root});
    return e;
}

// Matches part of a name and looks at scene roots only, so "Loot" also counts a root called
// "LootAxe". Roots already waiting for destruction are left out.
int RootsNamed(const std::string& fragment) {
    int n = 0;
    for (auto* root : engine::Runtime::ActiveScene().Roots())
        if (root->Name().find(fragment) != std::string::npos && !root->IsDestroyPending()) ++n;
    return n;
}

struct WeaponsFixture : ::testing::Test {
    // 1/64 s frames add up to the swap's quarter seconds exactly.
    engine::test::Harness h{1.0 / 64.0};
    // The harness is a member, so it already exists when the kit is started here.
    void SetUp() override { Zelmark::HVBootstrapper::ExecuteHVManager(); }
};

// Enemy templates nest these and rely on every collider starting off and the Kill being lethal.
TEST(WeaponTemplates, EachLoadsLethalWithItsCollidersOff) {
    for (int i = 0; i < 6; ++i) {
        const char* name = WeaponNames[i];
        SCOPED_TRACE(name);
        // A harness per weapon keeps the log checks below from seeing what an earlier weapon
        // logged.
        engine::test::Harness h;
        engine::GameObject* w = h.Instantiate(std::string("Weapons/") + name);
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(h.Log().Contains(engine::LogLevel::Error, ""));
        Kill* kill = w->GetComponent<Kill>();
        ASSERT_NE(kill, nullptr);
        EXPECT_TRUE(kill->ejection);
        EXPECT_GE(kill->force, 500);
        EXPECT_TRUE(kill->fx);
        // The owner is filled in by whoever equips the weapon, as MakeEnemy does.
        EXPECT_FALSE(kill->origin);
        auto colliders = w->GetComponentsInChildren<engine::Collider>(true);
        ASSERT_FALSE(colliders.empty());
        for (auto* c : colliders) {
            EXPECT_FALSE(c->Enabled());
            EXPECT_TRUE(c->IsTrigger());
        }
        EXPECT_GE(w->GetComponentsInChildren<engine::MeshRenderer>().size(), 3u);

        // The pickup shows the same model but must not be lethal itself.
        engine::GameObject* loot = h.Instantiate(std::string("Weapons/Loot") + name);
        ASSERT_NE(loot, nullptr);
        EXPECT_FALSE(h.Log().Contains(engine::LogLevel::Error, ""));
        ASSERT_NE(loot->GetComponent<LootableWeapon>(), nullptr);
        // The pickup's type must agree with the name list: "LootAxe", at i = 0, has to give type
        // 1.
        EXPECT_EQ(loot->GetComponent<LootableWeapon>()->Type(), static_cast<WeaponType>(i + 1));
        EXPECT_TRUE(loot->GetComponentsInChildren<Kill>(true).empty());
        auto lootColliders = loot->GetComponentsInChildren<engine::Collider>(true);
        ASSERT_EQ(lootColliders.size(), 1u);
        EXPECT_TRUE(lootColliders[0]->IsTrigger());
    }
}

// A swap takes 32 frames: 16 for the old weapon to shrink (0.25 s), then 16 for the new one to
// grow. The scales are compared exactly at both ends, so each phase has to finish on its end value
// and not merely near it.
TEST_F(WeaponsFixture, SwapShrinksTheOldWeaponThenGrowsTheNewOneToExactlyOne) {
    FixtureEnemy e = MakeEnemy("A", {0, 0, 0}, WeaponType::Sword);
    engine::GameObject* sword = e.Weapon(WeaponType::Sword);
    engine::GameObject* axe = e.Weapon(WeaponType::Axe);
    ASSERT_TRUE(sword->ActiveSelf());
    ASSERT_FALSE(axe->ActiveSelf());

    // The type changes and the new weapon becomes active within the call; only the scales take
    // time. The new weapon starts at zero so that it is not seen before its turn.
    e.holder->SetWeapon(WeaponType::Axe);
    EXPECT_EQ(e.holder->currentWeapon, WeaponType::Axe);
    EXPECT_TRUE(axe->ActiveSelf());
    EXPECT_EQ(axe->GetTransform()->LocalScale(), glm::vec3(0.0f));

    h.Step(16); // 0.25 s
    EXPECT_FALSE(sword->ActiveSelf());
    EXPECT_EQ(sword->GetTransform()->LocalScale(), glm::vec3(0.0f));
    EXPECT_EQ(axe->GetTransform()->LocalScale(), glm::vec3(0.0f)); // still waiting its turn

    // That makes 28 frames, so the axe is 12 frames into its 16 of growth, three quarters of the
    // way.
    h.Step(12);
    EXPECT_GT(axe->GetTransform()->LocalScale().x, 1.0f); // overshoots before it settles
    h.Step(4);                                            // 0.5 s
    EXPECT_EQ(axe->GetTransform()->LocalScale(), glm::vec3(1.0f));
    EXPECT_TRUE(axe->ActiveSelf());
}

// Here the old and the new weapon are one object, so the shrink and the growth act on the same
// scale. It must reach zero at 16 frames and one at 32 without being deactivated in between.
TEST_F(WeaponsFixture, SettingTheCurrentWeaponAgainDipsItAndKeepsItShown) {
    FixtureEnemy e = MakeEnemy("A", {0, 0, 0}, WeaponType::Sword);
    engine::GameObject* sword = e.Weapon(WeaponType::Sword);
    e.holder->SetWeapon(WeaponType::Sword);
    h.Step(16);
    EXPECT_TRUE(sword->ActiveSelf()); // the shrink that would hide it was ended
    EXPECT_EQ(sword->GetTransform()->LocalScale(), glm::vec3(0.0f));
    h.Step(16);
    EXPECT_TRUE(sword->ActiveSelf());
    EXPECT_EQ(sword->GetTransform()->LocalScale(), glm::vec3(1.0f));

    // A swap back in mid-grow still ends at scale 1.
    e.holder->SetWeapon(WeaponType::Bow);
    // 24 frames are 16 of shrinking and 8 of growing, so the bow is halfway through its growth
    // when the sword is called back.
    h.Step(24);
    e.holder->SetWeapon(WeaponType::Sword);
    h.Step(32);
    EXPECT_EQ(sword->GetTransform()->LocalScale(), glm::vec3(1.0f));
    EXPECT_TRUE(sword->ActiveSelf());
    EXPECT_FALSE(e.Weapon(WeaponType::Bow)->ActiveSelf());
}

TEST_F(WeaponsFixture, ATypeOutsideTheListIsLoggedAndIgnored) {
    FixtureEnemy e = MakeEnemy("A", {0, 0, 0}, WeaponType::Sword);
    // Shortening the list drops only references. The weapons remain below Hand, which is why the
    // sword can still be found by path afterwards.
    e.holder->weapons.resize(3); // None, Axe, Bow only
    // The valid indices are now 0 to 2. Mass is a real type, but its value 3 is the first one past
    // the end, so the check has to use the list's size and not the enum's range.
    for (WeaponType bad : {static_cast<WeaponType>(7), static_cast<WeaponType>(-1), WeaponType::Mass}) {
        SCOPED_TRACE(static_cast<int>(bad));
        // Without this, the error of the previous bad type would satisfy the check for the next
        // one.
        h.Log().Clear();
        e.holder->SetWeapon(bad);
        EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Error, "[WeaponsHolder]"));
        EXPECT_EQ(e.holder->currentWeapon, WeaponType::Sword);
    }
    h.Step(32);
    // The sword (outside the shortened list) was never touched.
    engine::GameObject* sword = e.root->FindChild("Hand/Sword");
    ASSERT_NE(sword, nullptr);
    EXPECT_TRUE(sword->ActiveSelf());
    EXPECT_EQ(sword->GetTransform()->LocalScale(), glm::vec3(1.0f));

    // None with an empty entry puts the shown weapon away.
    e.holder->currentWeapon = WeaponType::Axe;
    // Assigning currentWeapon directly does not show anything, so the axe is activated by hand to
    // give the holder a weapon to put away.
    e.Weapon(WeaponType::Axe)->SetActive(true);
    e.holder->SetWeapon(WeaponType::None);
    h.Step(16);
    EXPECT_FALSE(e.Weapon(WeaponType::Axe)->ActiveSelf());
}

TEST_F(WeaponsFixture, TheHittingWindowSwitchesEveryWeaponColliderHiddenOnesIncluded) {
    FixtureEnemy e = MakeEnemy("A", {0, 0, 0}, WeaponType::Sword);
    // Taken once, with the five hidden weapons included, and reused for every check. Six means one
    // collider per weapon.
    auto colliders = e.root->FindChild("Hand")->GetComponentsInChildren<engine::Collider>(true);
    ASSERT_EQ(colliders.size(), 6u);
    // True only if every collider is in the given state, so a mixed set fails for both `true` and
    // `false`.
    auto allEnabled = [&](bool on) {
        for (auto* c : colliders)
            if (c->Enabled() != on) return false;
        return true;
    };
    EXPECT_TRUE(e.holder->CollidersDeactivated());
    EXPECT_TRUE(allEnabled(false));

    // As the slash clip's events call them.
    ASSERT_TRUE(engine::Registry::Call(e.holder, "ActivateWeaponColliders"));
    EXPECT_FALSE(e.holder->CollidersDeactivated());
    EXPECT_TRUE(allEnabled(true));
    // Opening a window that is already open must leave the colliders on rather than toggle them.
    e.holder->ActivateWeaponColliders();
    EXPECT_TRUE(allEnabled(true));
    ASSERT_TRUE(engine::Registry::Call(e.holder, "DeactivateWeaponColliders"));
    EXPECT_TRUE(e.holder->CollidersDeactivated());
    EXPECT_TRUE(allEnabled(false));
}

// Calls the sword's handlers directly, so each row depends only on the collider passed in and not
// on distances or on the weapon's own collider, which stays off.
TEST_F(WeaponsFixture, KillTable) {
    FixtureEnemy a = MakeEnemy("A", {0, 0, 0}, WeaponType::Sword);
    FixtureEnemy b = MakeEnemy("B", {1.2f, 0, 0}, WeaponType::Axe);
    h.Step();
    Kill* sword = a.KillOf(WeaponType::Sword);
    // Recorded hits are compared with this position exactly, so no frame is stepped between here
    // and the end of the table.
    const glm::vec3 source = sword->GetTransform()->Position();
    // The head carries no Victim of its own; a hit on it has to find the one on the enemy's root
    // above it.
    auto* head = engine::GameObject::Create("Head", b.root);
    head->GetTransform()->SetLocalPosition({0, 1.9f, 0});
    auto* headCollider = head->AddComponent<engine::SphereCollider>();
    auto* wall = engine::GameObject::Create("Wall");
    auto* wallCollider = wall->AddComponent<engine::CapsuleCollider>();

    // `hits` is also the number of new effects expected. `victim` is null where the entering
    // object belongs to neither enemy.
    struct Case {
        const char* name;
        engine::Collider* entering;
        Victim* victim;
        size_t hits;
    };
    const Case cases[] = {
        {"its own wielder", a.body, a.victim, 0},
        {"another enemy's body", b.body, b.victim, 1},
        {"a part below the enemy's root", headCollider, b.victim, 1},
        {"the other enemy's weapon", b.Weapon(WeaponType::Axe)->GetComponent<engine::Collider>(), b.victim,
         0},
        {"an object with nothing to destroy", wallCollider, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a.victim->hits.clear();
        b.victim->hits.clear();
        // Bursts from earlier rows are still in the scene, as no frame has run, so each row
        // compares against the count before its own contact.
        const int effects = RootsNamed("Hit");
        sword->OnTriggerEnter(c.entering);
        if (c.victim) {
            ASSERT_EQ(c.victim->hits.size(), c.hits);
            if (c.hits) {
                EXPECT_TRUE(c.victim->hits[0].ejection);
                EXPECT_EQ(c.victim->hits[0].force, 1000);
                // Thrown from the weapon, not from where it touched.
                EXPECT_EQ(c.victim->hits[0].source, source);
            }
        }
        // The sum over both enemies catches a kill that reached the wrong one.
        EXPECT_EQ(a.victim->hits.size() + b.victim->hits.size(), c.hits);
        EXPECT_EQ(RootsNamed("Hit"), effects + static_cast<int>(c.hits));
    }

    // The burst sits where the victim was touched, unrotated, and removes itself.
    engine::GameObject* burst = nullptr;
    // Keeps the last match, which the position check below takes to be the burst of the head row,
    // the last row that kills.
    for (auto* root : engine::Runtime::ActiveScene().Roots())
        if (root->Name().find("Hit") != std::string::npos) burst = root;
    ASSERT_NE(burst, nullptr);
    EXPECT_NEAR(glm::distance(burst->GetTransform()->Position(), headCollider->ClosestPoint(source)), 0.0f,
                1e-4f);
    h.StepSeconds(1.0);
    EXPECT_EQ(RootsNamed("Hit"), 0);

    // Every contact that passes the tests kills again; without an effect nothing is created.
    sword->fx = nullptr;
    b.victim->hits.clear();
    const size_t roots = engine::Runtime::ActiveScene().RootCount();
    engine::Collision contact;
    contact.gameObject = b.root;
    contact.collider = b.body;
    // The contact point differs from the weapon's position, so the source check below can tell the
    // two apart.
    contact.contacts.push_back({{1.0f, 1.0f, 0.0f}, {1, 0, 0}, -0.01f});
    sword->OnCollisionEnter(contact);
    sword->OnCollisionEnter(contact);
    // Two identical contacts count twice: Kill does not remember whom it has already hit.
    ASSERT_EQ(b.victim->hits.size(), 2u);
    EXPECT_EQ(b.victim->hits[1].source, source);
    EXPECT_EQ(engine::Runtime::ActiveScene().RootCount(), roots);
}

// The hand hangs 0.4 to the side at height 1.0, and B's capsule reaches from x = 0.25 to 0.95, so
// the sword is within B from the start. The frames before the window opens show that overlap alone
// does not kill.
TEST_F(WeaponsFixture, AnOpenWindowKillsTheEnemyInReachButNeverTheWielder) {
    FixtureEnemy a = MakeEnemy("A", {0, 0, 0}, WeaponType::Sword);
    FixtureEnemy b = MakeEnemy("B", {0.6f, 0, 0}, WeaponType::Sword);
    h.Step(4);
    EXPECT_TRUE(a.victim->hits.empty());
    EXPECT_TRUE(b.victim->hits.empty());

    a.holder->ActivateWeaponColliders();
    h.Step(4);
    EXPECT_TRUE(a.victim->hits.empty());
    // The overlap lasts for several frames yet gives a single hit, because only entering counts.
    ASSERT_EQ(b.victim->hits.size(), 1u);
    EXPECT_EQ(b.victim->hits[0].source, a.Weapon(WeaponType::Sword)->GetTransform()->Position());
}

TEST_F(WeaponsFixture, TwoEnemiesEnteringOnePickupInOneStepGiveOneSoundAndOneWeapon) {
    engine::GameObject* loot = h.Instantiate("Weapons/LootAxe");
    ASSERT_NE(loot, nullptr);
    FixtureEnemy a = MakeEnemy("A", {0, 0, 0}, WeaponType::Sword);
    FixtureEnemy b = MakeEnemy("B", {0.3f, 0, 0}, WeaponType::Sword);
    h.Step(2);
    EXPECT_EQ(h.Audio().CountOf("Pickup"), 1);
    EXPECT_TRUE(loot->GetComponent<LootableWeapon>()->Looted());

    h.Step(16); // a quarter second after the touch
    EXPECT_EQ(RootsNamed("LootAxe"), 0);
    // The pickup's own name contains "Loot" too, so this count stands for the effect alone only
    // because the pickup was just found gone.
    EXPECT_EQ(RootsNamed("Loot"), 1); // the effect where the pickup was
    // Either enemy may win the pickup, so the two comparisons are added up and the sum must be
    // exactly one.
    const int axes =
        (a.holder->currentWeapon == WeaponType::Axe) + (b.holder->currentWeapon == WeaponType::Axe);
    EXPECT_EQ(axes, 1);
    h.StepSeconds(1.0);
    EXPECT_EQ(RootsNamed("Loot"), 0);
    EXPECT_EQ(h.Audio().CountOf("Pickup"), 1);
}

TEST_F(WeaponsFixture, AnEntrantThatCannotHoldAWeaponLeavesThePickup) {
    engine::GameObject* loot = h.Instantiate("Weapons/LootSpear0");
    ASSERT_NE(loot, nullptr);
    MakeEnemy("Unarmed", {0, 0, 0}, WeaponType::None, false); // tagged, but holds nothing
    // This one could hold the weapon but loses the tag, so the two entrants each fail a different
    // condition.
    FixtureEnemy untagged = MakeEnemy("Untagged", {0, 0, 0.2f}, WeaponType::Sword);
    untagged.root->SetTag("Untagged");
    h.Step(4);
    EXPECT_FALSE(loot->GetComponent<LootableWeapon>()->Looted());
    EXPECT_EQ(h.Audio().CountOf("Pickup"), 0);

    // Built out of reach and moved in a frame later, so its entry is a fresh contact with a pickup
    // the others have left alone.
    FixtureEnemy armed = MakeEnemy("Armed", {5, 0, 0}, WeaponType::Sword);
    h.Step();
    armed.root->GetTransform()->SetPosition({0.2f, 0, 0});
    h.StepSeconds(0.75);
    EXPECT_EQ(armed.holder->currentWeapon, WeaponType::Spear0);
    EXPECT_EQ(untagged.holder->currentWeapon, WeaponType::Sword);
    EXPECT_EQ(h.Audio().CountOf("Pickup"), 1);
}

TEST_F(WeaponsFixture, APickupWhoseTakerDiesWhileItShrinksStillPlaysOutAndGoes) {
    engine::GameObject* loot = h.Instantiate("Weapons/LootMass");
    ASSERT_NE(loot, nullptr);
    FixtureEnemy a = MakeEnemy("A", {0, 0, 0}, WeaponType::Sword);
    h.Step(2);
    // The taker must already have been accepted here; otherwise its death below would not fall
    // within the shrink.
    ASSERT_TRUE(loot->GetComponent<LootableWeapon>()->Looted());
    // From here on the pickup has to finish without its taker: vanish, leave its effect and log no
    // error.
    engine::Object::Destroy(a.root);
    h.Step(16);
    EXPECT_EQ(RootsNamed("LootMass"), 0);
    EXPECT_EQ(RootsNamed("Loot"), 1);
    EXPECT_FALSE(h.Log().Contains(engine::LogLevel::Error, ""));
}

} // namespace
