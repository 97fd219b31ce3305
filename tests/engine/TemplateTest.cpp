/*
 * Checks templates from JSON text to living objects and back: parsing, instancing, cloning,
 * writing, nested templates, error messages and scene loading. Small component classes are
 * registered during static initialisation, and the JSON in the tests names them by their
 * registered names. Text goes into a temporary store, Resources or SceneLoader turns it into
 * prototypes or scenes, and the tests follow the references, which must point into the new
 * instance and not into the source. Components report their calls to one global journal, which the
 * fixture empties before each test, so the order of wake-up and of calls can be compared as a
 * list.
 */
#include "engine/core/Template.h"
#include "engine/TempStore.h"
#include "engine/core/Behaviour.h"
#include "engine/core/CallList.h"
#include "engine/core/Math.h"
#include "engine/core/ReflectEnum.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TemplateParser.h"
#include "engine/core/TemplateWriter.h"
#include "engine/core/TextAsset.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Shared by the components and listeners of this test program, because a component made from data
// has no other way to reach the running test. The fixture clears it, and tests clear it again
// between phases.
std::vector<std::string> journal;

// The order gives the numbers that the writer stores: Patrol is written as 1. Moving an entry
// changes what written data means.
enum class Mode { Idle, Patrol, Chase };

// A plain struct, not a component, used both as a field and as the element of a list. Its anchor
// puts a reference one level down, where rebinding has to find it too.
struct Stats {
    int hp = 10;
    float armor = 0.0f;
    std::vector<glm::vec3> waypoints;
    Ref<GameObject> anchor;
};

// An interface that is not registered. A Ref to it must be filled by looking for a component that
// implements it, not by a type name.
class ITarget {
public:
    virtual ~ITarget() = default;
    virtual int Score() const = 0;
};

// With two bases, the ITarget part lies at another address than the Behaviour part. That is why
// the tests cast to ITarget before they compare pointers.
class TBody : public Behaviour, public ITarget {
public:
    int Score() const override { return 7; }
    void Hit(int damage) { journal.push_back(Name() + ".Hit(" + std::to_string(damage) + ")"); }
};

// One field of every kind the codecs take.
class TMover : public Behaviour {
public:
    bool flying = false;
    int lives = 3;
    float speed = 1.0f;
    double weight = 0.0;
    std::string label;
    Mode mode = Mode::Idle;
    glm::vec2 v2{0.0f};
    glm::vec3 v3{0.0f};
    glm::vec4 v4{0.0f};
    // The glm constructor takes w first, so this is the rotation that turns nothing.
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    Color tint = Color::White;
    std::vector<int> numbers;
    std::vector<std::string> words;
    Stats stats;
    std::vector<Stats> squads;
    Ref<GameObject> head;
    // Kept for a target outside the object's own tree, the counterpart to head, which points
    // inside.
    Ref<GameObject> elsewhere;
    Ref<TBody> body;
    Ref<ITarget> target;
    std::shared_ptr<const TextAsset> notes;
    CallList onHit;
    int unsaved = 0; // not registered: clones keep the default

    // The value is private and registered as a property, so writing and cloning have to go through
    // this getter and the setter below it.
    int Secret() const { return _secret; }
    void SetSecret(int secret) { _secret = secret; }

private:
    int _secret = 0;
};

// Writes its creation and start steps, and whether its reference was set before Awake.
class TStep : public Behaviour {
public:
    std::string label;
    Ref<GameObject> peer;
    // Adds "+peer" only if the reference is already set, so the journal shows the order of waking
    // and also whether fields were filled before it.
    void Awake() override { journal.push_back(label + ".Awake" + (peer ? "+peer" : "")); }
    void Start() override { journal.push_back(label + ".Start"); }
};
// The two derived classes add nothing of their own; they exist to carry a creation order before
// and after that of TStep.
class TEarly : public TStep {};
class TLate : public TStep {};

// Has a list of calls that data can fill and two methods such calls can name. The object's name is
// put in front of each entry, so the journal tells several doors apart.
class TDoor : public Behaviour {
public:
    CallList onOpen;
    void Open(int width) { journal.push_back(Name() + ".Open(" + std::to_string(width) + ")"); }
    void Shut() { journal.push_back(Name() + ".Shut"); }
};

// The component of the nested template tests: speed is overridden by the map, damage is left
// alone, and eye must point into its own instance.
class TEnemy : public Behaviour {
public:
    float speed = 1.0f;
    int damage = 1;
    Ref<GameObject> eye;
};

// Gives the enumerators the names under which JSON may spell them, such as "Chase" in the hero.
const auto regMode = ReflectEnum<Mode>("Mode")
                         .Value("Idle", Mode::Idle)
                         .Value("Patrol", Mode::Patrol)
                         .Value("Chase", Mode::Chase);
const auto regStats = Reflect<Stats>("Stats")
                          .Field("hp", &Stats::hp)
                          .Field("armor", &Stats::armor)
                          .Field("waypoints", &Stats::waypoints)
                          .Field("anchor", &Stats::anchor);
// Only Behaviour is named as a base. The ITarget side stays unknown to the registry, and the
// reference in TMover must still be able to find it.
const auto regBody = Reflect<TBody>("TBody").Base<Behaviour>().Method("Hit", &TBody::Hit);
// A member takes part in reading, writing and cloning only if it is listed here. A new field of
// TMover needs its line, or it keeps its default in each copy, as unsaved does on purpose.
const auto regMover = Reflect<TMover>("TMover")
                          .Base<Behaviour>()
                          .Field("flying", &TMover::flying)
                          .Field("lives", &TMover::lives)
                          .Field("speed", &TMover::speed)
                          .Field("weight", &TMover::weight)
                          .Field("label", &TMover::label)
                          .Field("mode", &TMover::mode)
                          .Field("v2", &TMover::v2)
                          .Field("v3", &TMover::v3)
                          .Field("v4", &TMover::v4)
                          .Field("turn", &TMover::turn)
                          .Field("tint", &TMover::tint)
                          .Field("numbers", &TMover::numbers)
                          .Field("words", &TMover::words)
                          .Field("stats", &TMover::stats)
                          .Field("squads", &TMover::squads)
                          .Field("head", &TMover::head)
                          .Field("elsewhere", &TMover::elsewhere)
                          .Field("body", &TMover::body)
                          .Field("target", &TMover::target)
                          .Field("notes", &TMover::notes)
                          .Field("onHit", &TMover::onHit)
                          .Property("secret", &TMover::Secret, &TMover::SetSecret);
// Fields live on the base; the derived classes only change the creation order. They name
// their base before it registers, as classes in other files may.
const auto regEarly = Reflect<TEarly>("TEarly").Base<TStep>().Order(-5);
// The orders are -5, the default of TStep and 5, so a batch wakes TEarly, then TStep, then TLate,
// wherever they stand in the tree.
const auto regLate = Reflect<TLate>("TLate").Base<TStep>().Order(5);
// Within one source file such constants are initialised from top to bottom, so TStep really does
// register after the two classes that name it as their base.
const auto regStep =
    Reflect<TStep>("TStep").Base<Behaviour>().Field("label", &TStep::label).Field("peer", &TStep::peer);
const auto regDoor = Reflect<TDoor>("TDoor")
                         .Base<Behaviour>()
                         .Field("onOpen", &TDoor::onOpen)
                         .Method("Open", &TDoor::Open)
                         .Method("Shut", &TDoor::Shut);
const auto regEnemy = Reflect<TEnemy>("TEnemy")
                          .Base<Behaviour>()
                          .Field("speed", &TEnemy::speed)
                          .Field("damage", &TEnemy::damage)
                          .Field("eye", &TEnemy::eye);

// A hero whose references point inside itself.
const char* kHero = R"({
  "name": "Hero", "tag": "Player", "layer": "UI",
  "transform": {"position": [1, 2, 3], "rotation": {"x": 0, "y": 90, "z": 0}, "scale": [2, 2, 2]},
  "components": [{"type": "TMover", "fields": {
    "speed": 2.5, "head": "#Body/Head", "body": "#Body:TBody", "target": "#Body",
    "stats": {"hp": 4, "anchor": "#Body/Head"}, "mode": "Chase", "tint": "#FF000080",
    "v3": {"x": 1, "y": 2, "z": 3}, "turn": [0, 90, 0], "lives": 5.0}}],
  "children": [{"name": "Body", "components": [{"type": "TBody"}],
                "children": [{"name": "Head", "active": false}]}]
})";

// An enemy with a reference inside itself, placed by maps.
const char* kGrunt = R"({
  "name": "Grunt",
  "components": [{"type": "TEnemy", "fields": {"speed": 1, "damage": 2, "eye": "#Eye"}}],
  "children": [{"name": "Eye"}]
})";

class TemplateTest : public ::testing::Test {
protected:
    // The journal is global and would otherwise still hold the entries of the test before.
    void SetUp() override { journal.clear(); }
    test::Harness h{0.1};
    test::TempStore store;
};

// Rounds to three decimals, so that vectors that went through a rotation can be compared exactly:
// 0.00004 becomes 0 and 89.99999 becomes 90.
glm::vec3 Rounded(const glm::vec3& v) { return glm::round(v * 1000.0f) / 1000.0f; }

} // namespace

// The hero refers to its own child in several ways: by object, by component type, by interface and
// from inside a struct. Two instances are made so that a reference to the prototype, or to the
// other instance, cannot pass unnoticed.
TEST_F(TemplateTest, InstancesRebindInternalReferencesToThemselves) {
    store.Write("Parts/Hero.json", kHero);
    auto hero = Resources::Load<Template>("Parts/Hero");
    ASSERT_TRUE(hero);
    GameObject* a = Object::Instantiate(hero);
    GameObject* b = Object::Instantiate(hero);
    ASSERT_TRUE(a && b);

    for (GameObject* go : {a, b}) {
        auto* mover = go->GetComponent<TMover>();
        GameObject* head = go->FindChild("Body/Head");
        ASSERT_TRUE(mover && head);
        EXPECT_EQ(mover->head.Get(), head);
        EXPECT_EQ(mover->stats.anchor.Get(), head);
        EXPECT_EQ(mover->body.Get(), go->FindChild("Body")->GetComponent<TBody>());
        // "#Body" without a type was enough for this field: the component that implements the
        // interface is looked up on that object.
        EXPECT_EQ(mover->target.Get(), static_cast<ITarget*>(mover->body.Get()));
        EXPECT_TRUE(mover->IsActiveAndEnabled());
    }
    // The loop compared each instance with itself; this makes sure that the two do not share one
    // head.
    EXPECT_NE(a->GetComponent<TMover>()->head.Get(), b->GetComponent<TMover>()->head.Get());

    // Node properties and the accepted alternative field forms.
    EXPECT_EQ(a->Name(), "Hero");
    EXPECT_EQ(a->Tag(), "Player");
    // The data says "UI"; the name is turned into the number of that layer, which is 5.
    EXPECT_EQ(a->Layer(), 5);
    EXPECT_FALSE(a->FindChild("Body/Head")->ActiveSelf());
    EXPECT_EQ(a->GetTransform()->LocalPosition(), glm::vec3(1, 2, 3));
    // A turn of 90 degrees about y makes the object face along +X.
    EXPECT_EQ(Rounded(a->GetTransform()->Forward()), glm::vec3(1, 0, 0));
    EXPECT_EQ(a->GetTransform()->LocalScale(), glm::vec3(2));
    auto* mover = a->GetComponent<TMover>();
    EXPECT_EQ(mover->speed, 2.5f);
    // The data holds 5.0. A number with a decimal point is accepted for an integer field if it has
    // no fraction.
    EXPECT_EQ(mover->lives, 5);
    EXPECT_EQ(mover->mode, Mode::Chase);
    EXPECT_EQ(mover->tint.r, 1.0f);
    // The last two digits of #FF000080 are the alpha: hex 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(mover->tint.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(mover->v3, glm::vec3(1, 2, 3));
    // Three numbers for a rotation are Euler angles in degrees, so [0, 90, 0] reads back as a
    // quarter turn about y.
    EXPECT_EQ(Rounded(Math::ToEuler(mover->turn)), glm::vec3(0, 90, 0));
    EXPECT_EQ(mover->stats.hp, 4);
    EXPECT_EQ(mover->stats.armor, 0.0f); // keys left out keep the default

    // Under a parent the template's placement is local; with a position it is the world one.
    GameObject* holder = GameObject::Create("Holder");
    // The holder is only moved, not turned or scaled, so the template's (1, 2, 3) ends up at (11,
    // 2, 3). The overload with a position takes world coordinates instead and gives (0, 0, 5)
    // under the same parent.
    holder->GetTransform()->SetPosition({10, 0, 0});
    EXPECT_EQ(Object::Instantiate(hero, holder)->GetTransform()->Position(), glm::vec3(11, 2, 3));
    GameObject* placed = Object::Instantiate(hero, {0, 0, 5}, Math::Identity(), holder);
    EXPECT_EQ(placed->GetTransform()->Position(), glm::vec3(0, 0, 5));
    EXPECT_EQ(placed->Parent(), holder);
}

// Fills the fields of TMover with values that differ from the defaults, and sends them through
// both ways of copying: written to JSON and parsed again, and cloned straight from the living
// object. The same checks run on both results.
TEST_F(TemplateTest, EveryFieldKindWritesReadsAndClonesBack) {
    store.Write("Notes/Readme.txt", "read me");
    GameObject* root = GameObject::Create("All");
    GameObject* part = GameObject::Create("Part", root);
    // The body sits on the child, so the references to it have to be written with a path and be
    // found again in each copy.
    auto* body = part->AddComponent<TBody>();
    GameObject* outside = GameObject::Create("Outside");
    auto* m = root->AddComponent<TMover>();
    m->flying = true;
    m->lives = -4;
    m->speed = 0.1f;
    // Larger than a 32-bit integer can hold, so a codec that passed through int would show.
    m->weight = 1e10;
    m->label = "a \"quoted\" label";
    m->mode = Mode::Patrol;
    m->v2 = {1, 2};
    m->v3 = {1, 2, 3};
    m->v4 = {1, 2, 3, 4};
    m->turn = Math::Euler(30, 45, 60);
    m->tint = {0.25f, 0.5f, 0.75f, 1.0f};
    m->numbers = {3, 1, 2};
    m->words = {"x", ""};
    m->stats = {7, 0.5f, {{1, 0, 0}, {0, 0, 1}}, part};
    // The first element points at the root itself and the second at nothing, so a list covers both
    // ends: the root of the copy and an empty reference.
    m->squads = {Stats{1, 0, {}, root}, Stats{2, 1, {{0, 1, 0}}, nullptr}};
    m->head = part;
    m->body = body;
    m->target = body;
    m->notes = Resources::Load<TextAsset>("Notes/Readme");
    // The call is kept as a target, the name of a registered method and an argument. That is what
    // allows it to be written as data, which a lambda could not be.
    m->onHit.AddPersistent({body, "Hit", 4});
    m->SetSecret(42);

    // Written before elsewhere is set, because a path from the root cannot name an object outside
    // the tree.
    Json written = TemplateWriter::Write(*root);
    const Json& fields = written["components"][0]["fields"];
    // A float is written in its shortest form that reads back to the same value. Widened to double
    // first, 0.1f would show up as 0.10000000149.
    EXPECT_EQ(fields["speed"].dump(), "0.1");
    EXPECT_EQ(fields["mode"], 1);
    EXPECT_EQ(fields["head"], "#Part");
    // A reference to a component adds the registered type after a colon, while one to an object is
    // the path alone.
    EXPECT_EQ(fields["body"], "#Part:TBody");
    EXPECT_EQ(fields["notes"], "Notes/Readme");
    // The text is compared whole, so the order of the keys counts: target, method, arg, as they
    // were put in and not sorted by name.
    EXPECT_EQ(fields["onHit"].dump(), R"([{"target":"#Part:TBody","method":"Hit","arg":4}])");
    EXPECT_EQ(fields["secret"], 42);

    auto parsed = TemplateParser::ParseJson(written, "RoundTrip", "RoundTrip.json");
    ASSERT_TRUE(parsed);
    m->elsewhere = outside; // outside the tree: a clone keeps it, data cannot say it
    // The first copy comes from the parsed data, the second from the living tree. A difference
    // between the codecs and the cloner fails in one of the two rounds.
    for (GameObject* copy : {Object::Instantiate(*parsed), Object::Instantiate(root)}) {
        ASSERT_TRUE(copy);
        auto* c = copy->GetComponent<TMover>();
        ASSERT_TRUE(c && c != m);
        GameObject* copyPart = copy->FindChild("Part");
        auto* copyBody = copyPart->GetComponent<TBody>();
        EXPECT_EQ(c->flying, true);
        EXPECT_EQ(c->lives, -4);
        EXPECT_EQ(c->speed, 0.1f);
        EXPECT_EQ(c->weight, 1e10);
        EXPECT_EQ(c->label, m->label);
        EXPECT_EQ(c->mode, Mode::Patrol);
        EXPECT_EQ(c->v2, m->v2);
        EXPECT_EQ(c->v3, m->v3);
        EXPECT_EQ(c->v4, m->v4);
        // Compared by the angle between them, since a quaternion and its negative are the same
        // rotation and the way through data may round.
        EXPECT_LT(Math::Angle(c->turn, m->turn), 0.01f);
        EXPECT_EQ(c->tint, m->tint);
        EXPECT_EQ(c->numbers, m->numbers);
        EXPECT_EQ(c->words, m->words);
        EXPECT_EQ(c->stats.hp, 7);
        EXPECT_EQ(c->stats.waypoints, m->stats.waypoints);
        EXPECT_EQ(c->stats.anchor.Get(), copyPart);
        ASSERT_EQ(c->squads.size(), 2u);
        // The original pointed at its own root, so the copy has to point at the root of the copy.
        EXPECT_EQ(c->squads[0].anchor.Get(), copy);
        EXPECT_EQ(c->squads[1].waypoints, m->squads[1].waypoints);
        EXPECT_EQ(c->head.Get(), copyPart);
        EXPECT_EQ(c->body.Get(), copyBody);
        EXPECT_EQ(c->target.Get(), static_cast<ITarget*>(copyBody));
        EXPECT_EQ(c->notes, m->notes);
        ASSERT_EQ(c->onHit.Persistent().size(), 1u);
        // The target inside the call list is rebound like a field. Otherwise the copy's event
        // would hit the original's body.
        EXPECT_EQ(c->onHit.Persistent()[0].target.Get(), copyBody);
        EXPECT_EQ(c->Secret(), 42);
    }
    auto* clone = Object::Instantiate(root)->GetComponent<TMover>();
    EXPECT_EQ(clone->elsewhere.Get(), outside);
    EXPECT_EQ(clone->unsaved, 0);
}

// A map places one template twice and changes each placement. Keys given in the map win, keys left
// out keep the nested template's value, and the cached prototype must come out unchanged.
TEST_F(TemplateTest, NestedInstancesTakeTheirOverrides) {
    store.Write("Enemies/Grunt.json", kGrunt);
    // A component entry whose type the nested template already has changes that component; one it
    // does not have is added. On the right grunt, TEnemy is only disabled while TBody is new, and
    // Hat joins the Eye it already had.
    store.Write("Maps/Map0.json", R"({"name": "Map0", "children": [
      {"template": "Enemies/Grunt", "name": "Left", "transform": {"position": [-5, 0, 0]},
       "components": [{"type": "TEnemy", "fields": {"speed": 3}}]},
      {"template": "Enemies/Grunt", "name": "Right", "active": false, "transform": {"position": [5, 0, 0]},
       "components": [{"type": "TEnemy", "enabled": false}, {"type": "TBody"}],
       "children": [{"name": "Hat"}]}
    ]})");
    auto map = Resources::Load<Template>("Maps/Map0");
    ASSERT_TRUE(map);
    GameObject* level = Object::Instantiate(map);
    ASSERT_TRUE(level);
    GameObject* left = level->FindChild("Left");
    GameObject* right = level->FindChild("Right");
    ASSERT_TRUE(left && right);

    auto* l = left->GetComponent<TEnemy>();
    auto* r = right->GetComponent<TEnemy>();
    EXPECT_EQ(left->GetTransform()->LocalPosition(), glm::vec3(-5, 0, 0));
    EXPECT_EQ(right->GetTransform()->LocalPosition(), glm::vec3(5, 0, 0));
    // Left has its speed overridden to 3, Right still has the 1 from the grunt. Overrides
    // therefore belong to one placement.
    EXPECT_EQ(l->speed, 3.0f);
    EXPECT_EQ(r->speed, 1.0f);
    EXPECT_EQ(l->damage, 2); // untouched fields keep the nested template's values
    EXPECT_FALSE(right->ActiveSelf());
    EXPECT_FALSE(r->Enabled());
    // A second TEnemy would mean that the override had been added as a component of its own rather
    // than merged.
    EXPECT_EQ(right->GetComponents<TEnemy>().size(), 1u);
    EXPECT_TRUE(right->GetComponent<TBody>());
    EXPECT_TRUE(right->FindChild("Hat"));
    // References inside the nested template resolve against each instance's own root.
    EXPECT_EQ(l->eye.Get(), left->FindChild("Eye"));
    EXPECT_EQ(r->eye.Get(), right->FindChild("Eye"));

    // The cached nested prototype itself is not changed by the overrides.
    GameObject* plain = Object::Instantiate(Resources::Load<Template>("Enemies/Grunt"));
    // Had the overrides been written into the prototype, the grunt loaded here would have the
    // speed 3 or the name of a placement.
    EXPECT_EQ(plain->GetComponent<TEnemy>()->speed, 1.0f);
    EXPECT_EQ(plain->Name(), "Grunt");
}

// Clones a tree that was built in code and never had a template. References to objects inside the
// tree move to the copy, and a reference to an object outside it keeps pointing there.
TEST_F(TemplateTest, CloningALiveTreeRebindsInsideAndKeepsOutside) {
    GameObject* original = GameObject::Create("Original");
    GameObject* child = GameObject::Create("Child", original);
    auto* body = child->AddComponent<TBody>();
    GameObject* outside = GameObject::Create("Outside");
    auto* mover = original->AddComponent<TMover>();
    mover->head = child;
    mover->body = body;
    mover->elsewhere = outside;
    mover->speed = 7.0f;
    // The field is not registered, so the clone must show its default 0. A value other than 0 is
    // needed here for that check to mean something.
    mover->unsaved = 99;
    // The enabled state belongs to the component and is no registered field, so its copying is
    // checked apart.
    body->SetEnabled(false);
    original->GetTransform()->SetLocalPosition({1, 2, 3});

    GameObject* copy = Object::Instantiate(original);
    ASSERT_TRUE(copy && copy != original);
    auto* c = copy->GetComponent<TMover>();
    GameObject* copyChild = copy->FindChild("Child");
    EXPECT_EQ(c->head.Get(), copyChild);
    EXPECT_EQ(c->body.Get(), copyChild->GetComponent<TBody>());
    EXPECT_EQ(c->elsewhere.Get(), outside);
    EXPECT_EQ(c->speed, 7.0f);
    EXPECT_EQ(c->unsaved, 0);
    EXPECT_FALSE(copyChild->GetComponent<TBody>()->Enabled());
    EXPECT_EQ(copy->GetTransform()->LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(mover->head.Get(), child); // the original is untouched

    // A component clones its object and hands back its counterpart.
    TBody* bodyCopy = Object::Instantiate(body);
    ASSERT_TRUE(bodyCopy);
    EXPECT_NE(bodyCopy, body);
    // A component reports the name of its object, so this shows that the whole child was cloned
    // and not just the component.
    EXPECT_EQ(bodyCopy->Name(), "Child");
    // The source sits under Original, but a clone made without a parent becomes a root.
    EXPECT_EQ(bodyCopy->GetGameObject()->Parent(), nullptr);

    // Into itself: the copy does not copy itself again.
    GameObject* nested = Object::Instantiate(original, original);
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->Parent(), original);
    // By now the original has two children, Child and the clone. The clone itself has only Child,
    // so the source was captured before the copy was attached to it.
    EXPECT_EQ(nested->ChildCount(), 1u);
}

// Objects from one Instantiate call wake together, sorted by the order of their classes, and only
// after the fields and references of the whole batch are set.
TEST_F(TemplateTest, TheInstantiatedBatchWakesInCreationOrderAfterItsFieldsAreSet) {
    // The tree lists the classes in the opposite order to the one they wake in: TLate on the root,
    // TStep on A and TEarly on B. Waking in tree order would give late, mid, early. The reference
    // "#" means the root itself.
    store.Write("Parts/Ordered.json", R"({"name": "Root",
      "components": [{"type": "TLate", "fields": {"label": "late", "peer": "#A/B"}}],
      "children": [{"name": "A", "components": [{"type": "TStep", "fields": {"label": "mid"}}],
                    "children": [{"name": "B",
                                  "components": [{"type": "TEarly", "fields": {"label": "early", "peer": "#"}}]}]}]
    })");
    GameObject* root = Object::Instantiate(Resources::Load<Template>("Parts/Ordered"));
    ASSERT_TRUE(root);
    // The root refers down to B and B refers up to the root, and both find their peer already set.
    // The middle one has no peer in its data and so no suffix.
    EXPECT_EQ(journal, (std::vector<std::string>{"early.Awake+peer", "mid.Awake", "late.Awake+peer"}));
    // Awake ran inside Instantiate; Start waits for the first step and then keeps the same order.
    h.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"early.Awake+peer", "mid.Awake", "late.Awake+peer",
                                                 "early.Start", "mid.Start", "late.Start"}));
}

// Each error names the file and the JSON path. Only a file that cannot be read as a whole
// (not JSON, a root that cannot be made) is refused; any other damage fails its own part.
TEST_F(TemplateTest, BadTemplatesNameFileAndJsonPathAndFailOnlyWhatIsDamaged) {
    struct Case {
        const char* file;
        const char* text;
        const char* message;
        // Left out in the cases where the template still loads and only a part of it is lost.
        bool refused = false;
    };
    // Positions count from 0, so /children/2 is the third child. The two cycles differ in their
    // result: Bad/Self needs itself for its own root and is refused, while Loop/A has a root and
    // loses only the part further down where the circle closes. That error is named after
    // Loop/B.json, the file that holds the offending line.
    const Case cases[] = {
        {"Bad/Type.json", R"({"components": [{"type": "Nope"}]})",
         "[Template] Bad/Type.json: /components/0/type: unknown component type Nope"},
        {"Bad/Field.json", R"({"components": [{"type": "TMover", "fields": {"sped": 1}}]})",
         "[Template] Bad/Field.json: /components/0/fields/sped: TMover has no field sped"},
        {"Maps/Map0.json",
         R"({"children": [{}, {}, {"components": [{"type": "TMover", "fields": {"speed": "fast"}}]}]})",
         "[Template] Maps/Map0.json: /children/2/components/0/fields/speed: expected a number"},
        {"Bad/Nested.json",
         R"({"components": [{"type": "TMover", "fields": {"squads": [{}, {"hp": true}]}}]})",
         "[Template] Bad/Nested.json: /components/0/fields/squads/1/hp: expected an integer"},
        {"Bad/Dangling.json", R"({"components": [{"type": "TMover", "fields": {"head": "#Missing"}}]})",
         "[Template] Bad/Dangling.json: /components/0/fields/head: no object at #Missing"},
        {"Bad/NoComponent.json", R"({"components": [{"type": "TMover", "fields": {"body": "#:TBody"}}]})",
         "[Template] Bad/NoComponent.json: /components/0/fields/body: #:TBody names no TBody that fits the "
         "field"},
        {"Bad/Malformed.json", R"({"name": "x",})",
         "[Template] Bad/Malformed.json: malformed JSON: parse error at line 1", true},
        {"Bad/Missing.json", R"({"children": [{"template": "Enemies/Nobody"}]})",
         "[Template] Bad/Missing.json: /children/0/template: no template at Enemies/Nobody"},
        {"Bad/Self.json", R"({"template": "Bad/Self"})",
         "[Template] Bad/Self.json: /template: template includes itself: Bad/Self -> Bad/Self", true},
        {"Bad/NotAnObject.json", "[1, 2]", "[Template] Bad/NotAnObject.json: expected an object", true},
        {"Loop/A.json", R"({"children": [{"template": "Loop/B"}]})",
         "[Template] Loop/B.json: /children/0/template: template includes itself: Loop/A -> Loop/B -> "
         "Loop/A"},
        {"Bad/Key.json", R"({"compnents": []})", "[Template] Bad/Key.json: /compnents: unknown key"},
        {"Bad/Layer.json", R"({"layer": "Nowhere"})",
         "[Template] Bad/Layer.json: /layer: no layer is named Nowhere"},
        {"Bad/Method.json",
         R"({"components": [{"type": "TDoor", "fields": {"onOpen": [)"
         R"({"target": "#:TDoor", "method": "Slam"}]}}]})",
         "[Template] Bad/Method.json: /components/0/fields/onOpen/0/method: TDoor has no method Slam"},
        {"Bad/Arg.json",
         R"({"components": [{"type": "TDoor", "fields": {"onOpen": [)"
         R"({"target": "#:TDoor", "method": "Open", "arg": "wide"}]}}]})",
         "[Template] Bad/Arg.json: /components/0/fields/onOpen/0/arg: expected an integer"},
        {"Bad/Transform.json", R"({"components": [{"type": "Transform"}]})",
         "[Template] Bad/Transform.json: /components/0/type: the Transform is set by the node's "
         "\"transform\""},
    };
    // The other half of the cycle. It is written apart because it is not loaded as a case of its
    // own.
    store.Write("Loop/B.json", R"({"children": [{"template": "Loop/A"}]})");
    // The whole set is written before the first load, so a file can refer to others whatever their
    // place in the table.
    for (const Case& c : cases)
        store.Write(c.file, c.text);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        h.Log().Clear();
        // Cuts off the five characters of ".json", since resources are asked for without
        // extension: Bad/Type.json becomes Bad/Type.
        std::string path = std::string(c.file).substr(0, std::string(c.file).size() - 5);
        auto loaded = Resources::Load<Template>(path);
        // Null exactly when the case is marked as refused, so a template that loads against
        // expectation fails as well.
        EXPECT_EQ(loaded == nullptr, c.refused);
        EXPECT_TRUE(h.Log().Contains(LogLevel::Error, c.message)) << "log has no: " << c.message;
    }
    // Parsing builds prototypes, which must not show up in the active scene, not even when a load
    // stops halfway.
    EXPECT_EQ(Runtime::ActiveScene().RootCount(), 0u);
}

// The reproduction: one broken sprite path, one damaged controller and one bad reference in
// a scene used to leave an empty scene. Now each costs only its own part.
TEST_F(TemplateTest, ADamagedPartOfASceneFailsAloneAndTheRestLoads) {
    store.Write("Notes/Readme.txt", "kept");
    store.Write("Controllers/Broken.json", R"({"name": "Broken",)");
    // The second root mixes bad and good on purpose: a bad number, a missing resource and a
    // dangling reference stand beside a valid "lives", and an unknown component stands before a
    // valid TBody. What follows a fault must still be read.
    store.Write("Scenes/Damaged.json", R"({"name": "Damaged", "roots": [
      {"name": "Good", "components": [{"type": "TMover", "fields": {"speed": 4, "notes": "Notes/Readme"}}]},
      {"name": "BadField", "components": [
        {"type": "TMover", "fields": {"speed": "fast", "lives": 9, "notes": "Notes/Missing", "head": "#Nobody"}},
        {"type": "Nope"},
        {"type": "TBody"}]},
      {"template": "Controllers/Broken", "name": "Controller"},
      {"name": "Last", "children": [{"template": "Controllers/Missing"}, {"name": "Child"}]}
    ]})");
    // The load counts as a success although parts are missing; the errors are found in the log.
    ASSERT_TRUE(SceneLoader::Load("Scenes/Damaged"));
    EXPECT_TRUE(h.Log().Contains(LogLevel::Error,
                                 "[Template] Scenes/Damaged.json: /roots/1/components/0/fields/speed: "
                                 "expected a number"));
    EXPECT_TRUE(h.Log().Contains(LogLevel::Error,
                                 "[Template] Scenes/Damaged.json: /roots/1/components/0/fields/notes: "
                                 "no resource of the field's type at Notes/Missing"));
    EXPECT_TRUE(h.Log().Contains(LogLevel::Error,
                                 "[Template] Scenes/Damaged.json: /roots/1/components/0/fields/head: "
                                 "no object at #Nobody"));
    EXPECT_TRUE(h.Log().Contains(
        LogLevel::Error, "[Template] Scenes/Damaged.json: /roots/2/template: template Controllers/Broken "
                         "does not load"));
    // A template that does not load is reported twice: in the scene, at the place that asked for
    // it, and under its own name with the cause.
    EXPECT_TRUE(h.Log().Contains(LogLevel::Error, "[Template] Controllers/Broken.json: malformed JSON"));

    GameObject* good = h.Find("Good");
    ASSERT_TRUE(good && good->GetComponent<TMover>());
    EXPECT_EQ(good->GetComponent<TMover>()->speed, 4.0f);
    ASSERT_TRUE(good->GetComponent<TMover>()->notes);
    // The bad fields keep their defaults, the good one of the same component reads.
    GameObject* bad = h.Find("BadField");
    ASSERT_TRUE(bad);
    auto* mover = bad->GetComponent<TMover>();
    ASSERT_TRUE(mover);
    EXPECT_EQ(mover->speed, 1.0f);
    EXPECT_EQ(mover->lives, 9);
    EXPECT_FALSE(mover->notes);
    EXPECT_FALSE(mover->head);
    EXPECT_TRUE(bad->GetComponent<TBody>());
    // No empty object is left behind under the name given in the scene, so a lookup by name cannot
    // find a placeholder.
    EXPECT_EQ(h.Find("Controller"), nullptr);
    EXPECT_TRUE(h.Find("Last/Child"));
    // The data lists two children for Last. The one with the missing template is dropped and Child
    // remains.
    EXPECT_EQ(h.Find("Last")->GetTransform()->ChildCount(), 1u);
}

// Nesting is bounded twice: by the JSON reader (arrays and objects) and by the parser
// (objects in objects), so a hostile file is refused by name instead of overflowing the stack.
TEST_F(TemplateTest, DeepNestingIsAcceptedUpToItsBoundAndRefusedNamingTheFile) {
    // Builds a chain of objects, each the only child of the one before. A depth of 1 gives
    // {"children": [{}]}, which is two objects, so a depth of n has n + 1.
    auto nested = [](size_t depth) {
        std::string text;
        for (size_t i = 0; i < depth; ++i)
            text += R"({"children": [)";
        text += "{}";
        for (size_t i = 0; i < depth; ++i)
            text += "]}";
        return text;
    };
    struct Case {
        const char* file;
        size_t depth;
        const char* message; // null: accepted
    };
    // Each level opens an object and a list, so it counts twice for the JSON reader. 1000 levels
    // come to 2001, within both bounds. One level past the parser's 2000 comes to 4003, still
    // under the reader's 5000, so the parser is the one that refuses. 100000 levels stop in the
    // reader before the parser sees them.
    const Case cases[] = {
        {"Deep/Thousand.json", 1000, nullptr},
        {"Deep/Parser.json", TemplateParser::MAX_DEPTH + 1,
         "[Template] Deep/Parser.json: objects nested deeper than 2000 levels"},
        {"Deep/Json.json", 100000,
         "[Template] Deep/Json.json: malformed JSON: nested deeper than 5000 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        store.Write(c.file, nested(c.depth));
        h.Log().Clear();
        auto loaded = Resources::Load<Template>(std::string(c.file).substr(0, std::strlen(c.file) - 5));
        // Accepted files must also be complete and leave no error, so a tree cut short at some
        // depth would not pass.
        if (!c.message) {
            ASSERT_TRUE(loaded);
            EXPECT_EQ(loaded->ObjectCount(), c.depth + 1);
            EXPECT_FALSE(h.Log().Contains(LogLevel::Error, "[Template]"));
        } else {
            EXPECT_FALSE(loaded);
            EXPECT_TRUE(h.Log().Contains(LogLevel::Error, c.message)) << c.message;
        }
    }
    // The JSON reader's own bound, for every other reader of JSON text.
    std::string error;
    // Plain lists count once for each bracket, so 1000 of them stay under the bound of 5000.
    EXPECT_TRUE(engine::Parse(std::string(1000, '[') + std::string(1000, ']'), &error));
    EXPECT_FALSE(engine::Parse(std::string(100000, '[') + std::string(100000, ']'), &error));
    EXPECT_EQ(error, "nested deeper than 5000 levels");
    // Brackets inside strings are text, not nesting.
    EXPECT_TRUE(engine::Parse("[\"" + std::string(100000, '[') + "\"]", &error));
}

// A CallList holds two kinds of entries: persistent calls, which come from data and name a
// registered method, and listeners, which are functions added while running. Both run on Invoke
// but are kept and cleared apart.
TEST_F(TemplateTest, PersistentCallsRunByNameApartFromRunTimeListeners) {
    // "#Leaf:TDoor" aims at a component, "#Lamp" at the object itself, whose SetActive is called.
    // The arguments are of different types, an integer and booleans, as the methods require.
    store.Write("Parts/Gate.json", R"({"name": "Gate",
      "components": [{"type": "TDoor", "fields": {"onOpen": [
        {"target": "#Leaf:TDoor", "method": "Open", "arg": 3},
        {"target": "#Lamp", "method": "SetActive", "arg": false},
        {"target": "#Leaf", "method": "SetActive", "arg": true}]}}],
      "children": [{"name": "Leaf", "components": [{"type": "TDoor"}]}, {"name": "Lamp"}]
    })");
    GameObject* gate = Object::Instantiate(Resources::Load<Template>("Parts/Gate"));
    ASSERT_TRUE(gate);
    // A reference into the component on the gate, so it is valid only while the gate lives. The
    // target destroyed further down is a child and not the gate itself.
    CallList& list = gate->GetComponent<TDoor>()->onOpen;
    list.AddListener([] { journal.push_back("listener"); });
    list.Invoke();
    // The persistent calls run first, then the listeners. The SetActive calls leave no entry in
    // the journal, so the lamp is checked directly.
    EXPECT_EQ(journal, (std::vector<std::string>{"Leaf.Open(3)", "listener"}));
    EXPECT_FALSE(gate->FindChild("Lamp")->ActiveSelf());

    // Clearing the run-time listeners leaves the data's calls alone.
    list.RemoveAllListeners();
    EXPECT_EQ(list.ListenerCount(), 0u);
    EXPECT_EQ(list.Persistent().size(), 3u);
    journal.clear();
    list.Invoke();
    EXPECT_EQ(journal, (std::vector<std::string>{"Leaf.Open(3)"}));

    // A destroyed target is skipped; code may add persistent calls too.
    Object::DestroyImmediate(gate->FindChild("Leaf"));
    // The new target sits on the gate, which is still alive. Two of the three older calls have
    // lost theirs with Leaf, the door call and the SetActive on the object.
    auto* owner = gate->AddComponent<TBody>();
    list.AddPersistent({owner, "Hit", 9});
    list.AddListener(owner, [] { journal.push_back("owned"); });
    journal.clear();
    h.Log().Clear();
    list.Invoke();
    EXPECT_EQ(journal, (std::vector<std::string>{"Gate.Hit(9)", "owned"}));
    // A missing target is an ordinary case for the list and must not be reported as an error.
    EXPECT_FALSE(h.Log().Contains(LogLevel::Error, "[Registry]"));
}

// A new scene takes the place of the old one: its objects go, except those marked to be kept. If
// the new scene cannot be loaded, the current one has to stay as it is.
TEST_F(TemplateTest, SceneLoadReplacesTheActiveSceneAndKeepsPersistentObjects) {
    store.Write("Enemies/Grunt.json", kGrunt);
    // The reference of Spawner leads to the second root and on to a child that comes from the
    // nested template, so paths in a scene begin at its roots.
    store.Write("Scenes/Level.json", R"({"name": "Level", "roots": [
      {"name": "Spawner",
       "components": [{"type": "TLate", "fields": {"label": "spawner", "peer": "#Enemy/Eye"}}]},
      {"template": "Enemies/Grunt", "name": "Enemy", "transform": {"position": [0, 0, 9]},
       "components": [{"type": "TEarly", "fields": {"label": "enemy"}}]}
    ]})");
    GameObject* keeper = GameObject::Create("Keeper");
    Object::DontDestroyOnLoad(keeper);
    // Held through a Ref, which turns empty when the object is destroyed. A plain pointer could
    // not be asked whether its object still exists.
    Ref<GameObject> old(GameObject::Create("Old"));

    ASSERT_TRUE(SceneLoader::Load("Scenes/Level"));
    EXPECT_EQ(Runtime::ActiveScene().Name(), "Level");
    EXPECT_FALSE(old);
    // The same pointer as before: the kept object survives the change and is not made anew.
    EXPECT_EQ(h.Find("Keeper"), keeper);
    GameObject* spawner = h.Find("Spawner");
    ASSERT_TRUE(spawner && h.Find("Enemy"));
    EXPECT_EQ(spawner->GetComponent<TLate>()->peer.Get(), h.Find("Enemy/Eye"));
    EXPECT_EQ(h.Find("Enemy")->GetTransform()->Position(), glm::vec3(0, 0, 9));
    // One batch over both roots, in creation order.
    EXPECT_EQ(journal, (std::vector<std::string>{"enemy.Awake", "spawner.Awake+peer"}));

    h.Log().Clear();
    EXPECT_FALSE(SceneLoader::Load("Scenes/Nowhere"));
    EXPECT_TRUE(h.Log().Contains("[Scene] could not load scene Scenes/Nowhere"));
    EXPECT_EQ(Runtime::ActiveScene().Name(), "Level");
    // The same Spawner is still there, so the failed load neither emptied the scene nor built it
    // again.
    EXPECT_EQ(h.Find("Spawner"), spawner);
}
