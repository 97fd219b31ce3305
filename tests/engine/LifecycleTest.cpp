/*
 * Checks when the runtime calls a behaviour's lifecycle methods, and how destruction, pausing,
 * scene changes, invokes, routines, events and parenting behave around them. Each Probe writes its
 * steps into one shared journal, and many tests compare that journal, or the part Only picks from
 * it, with the expected order. The harness clock moves 0.1 s per h.Step, and deferred work such as
 * Start, Destroy and timed calls is seen only after a step. EndBuild, SetActive and
 * DestroyImmediate act inside the call itself.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> journal;

// Writes every lifecycle step it receives into the journal as "<label>.<step>".
class Probe : public Behaviour {
public:
    std::string label = "p";
    std::function<void(Probe*)> onAwake;
    std::function<void(Probe*)> onDestroy;
    int updates = 0;
    int ticks = 0;

    void Awake() override {
        journal.push_back(label + ".Awake");
        if (onAwake) onAwake(this);
    }
    void OnEnable() override { journal.push_back(label + ".OnEnable"); }
    void Start() override { journal.push_back(label + ".Start"); }
    void Update() override { ++updates; }
    void OnDisable() override { journal.push_back(label + ".OnDisable"); }
    void OnDestroy() override {
        // The suffix keeps destruction at quit apart: Only("OnDestroy") does not match it.
        journal.push_back(label + (Runtime::IsQuitting() ? ".OnDestroy(quitting)" : ".OnDestroy"));
        if (onDestroy) onDestroy(this);
    }
    void OnApplicationQuit() override { journal.push_back(label + ".Quit"); }
    void OnApplicationPause(bool paused) override {
        journal.push_back(label + (paused ? ".Pause" : ".Resume"));
    }
    void Tick() { ++ticks; }
};
class EarlyProbe : public Probe {};
class LateProbe : public Probe {};

// Invoke finds Tick by this text, so both strings have to match. Order sorts the calls: -5 comes
// first, then the default, then 5.
const auto regProbe = Reflect<Probe>("Probe").Base<Behaviour>().Method("Tick", &Probe::Tick);
const auto regEarly = Reflect<EarlyProbe>("EarlyProbe").Base<Probe>().Order(-5);
const auto regLate = Reflect<LateProbe>("LateProbe").Base<Probe>().Order(5);

template <class T> T* AddProbe(GameObject* go, std::string label) {
    auto* p = go->AddComponent<T>();
    // The label is set once AddComponent has returned, so a step that runs inside that call is
    // journalled as "p". Within a build no step runs before EndBuild, and the label is in place by
    // then.
    p->label = std::move(label);
    return p;
}

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    test::Harness h{0.1};
};

std::vector<std::string> Only(const std::string& step) {
    std::vector<std::string> out;
    for (auto& j : journal)
        if (j.ends_with("." + step)) out.push_back(j);
    return out;
}

// Builds a batch the way a template does: nothing wakes until the batch ends.
GameObject* BuildBatch(bool rootActive) {
    // The components are added in the order late, mid, early, the reverse of the expected wake
    // order, so neither adding order nor a walk from parent to child can produce the right result.
    Runtime::BeginBuild();
    GameObject* root = GameObject::Create("root");
    AddProbe<LateProbe>(root, "late");
    GameObject* child = GameObject::Create("child", root);
    AddProbe<Probe>(child, "mid");
    AddProbe<EarlyProbe>(child, "early");
    // Has to come before EndBuild, which wakes only what is active.
    root->SetActive(rootActive);
    Runtime::EndBuild({root});
    return root;
}

} // namespace

TEST_F(LifecycleTest, BatchWakesInCreationOrderAtCreationOrAtFirstActivation) {
    BuildBatch(true);
    EXPECT_EQ(Only("Awake"), (std::vector<std::string>{"early.Awake", "mid.Awake", "late.Awake"}));
    // Each creation step is followed by its enable step.
    EXPECT_EQ(journal[0], "early.Awake");
    EXPECT_EQ(journal[1], "early.OnEnable");

    journal.clear();
    GameObject* inactive = BuildBatch(false);
    EXPECT_TRUE(journal.empty());
    // The wake of an inactive batch is put off to its first activation, and happens once.
    inactive->SetActive(true);
    EXPECT_EQ(Only("Awake"), (std::vector<std::string>{"early.Awake", "mid.Awake", "late.Awake"}));
    // A second activation only enables.
    inactive->SetActive(false);
    journal.clear();
    inactive->SetActive(true);
    EXPECT_TRUE(Only("Awake").empty());
    EXPECT_EQ(Only("OnEnable").size(), 3u);
}

TEST_F(LifecycleTest, DestroyInsideCreationStopsTheObjectsOtherSteps) {
    Runtime::BeginBuild();
    GameObject* go = GameObject::Create("kit");
    auto* first = AddProbe<EarlyProbe>(go, "first");
    // The first probe destroys its own object from Awake, so its OnEnable and the second probe's
    // Awake are both dropped, while the other object in the same batch carries on.
    first->onAwake = [](Probe* p) { Object::DestroyImmediate(p->GetGameObject()); };
    AddProbe<Probe>(go, "second");
    GameObject* other = GameObject::Create("other");
    AddProbe<Probe>(other, "other");
    Ref<GameObject> ref(go);
    Runtime::EndBuild({go, other});

    EXPECT_FALSE(ref);
    EXPECT_EQ(Only("Awake"), (std::vector<std::string>{"first.Awake", "other.Awake"}));
    EXPECT_EQ(Only("OnEnable"), (std::vector<std::string>{"other.OnEnable"}));

    // The deferred form stops them too.
    journal.clear();
    Runtime::BeginBuild();
    GameObject* go2 = GameObject::Create("kit2");
    AddProbe<EarlyProbe>(go2, "first")->onAwake = [](Probe* p) { Object::Destroy(p->GetGameObject()); };
    AddProbe<Probe>(go2, "second");
    Runtime::EndBuild({go2});
    h.Step();
    EXPECT_EQ(Only("Awake"), (std::vector<std::string>{"first.Awake"}));
    // The other object from the first half still lives and gets its Start in this step; the
    // destroyed kit2 gets none.
    EXPECT_EQ(Only("Start"), (std::vector<std::string>{"other.Start"}));
}

// One step runs Start and then the first Update; the step after it runs Update alone.
TEST_F(LifecycleTest, StartRunsAfterTheCreatingCallBeforeTheFirstUpdate) {
    auto* p = AddProbe<Probe>(GameObject::Create("a"), "a");
    EXPECT_TRUE(Only("Start").empty());
    EXPECT_EQ(p->updates, 0);
    h.Step();
    EXPECT_EQ(Only("Start").size(), 1u);
    EXPECT_EQ(p->updates, 1);
    h.Step();
    EXPECT_EQ(Only("Start").size(), 1u);
    EXPECT_EQ(p->updates, 2);
}

// Disabling stops Update but leaves the event subscription in place. The second SetEnabled(false)
// changes nothing and causes no second OnDisable. The two OnEnable entries are the one from
// creation and the one from re-enabling.
TEST_F(LifecycleTest, DisabledBehaviourGetsNoFrameCallsButKeepsEvents) {
    auto* p = AddProbe<Probe>(GameObject::Create("a"), "a");
    Event<int> ev;
    int got = 0;
    ev.Subscribe(p, [&](int v) { got += v; });
    h.Step();
    p->SetEnabled(false);
    p->SetEnabled(false);
    h.Step(3);
    EXPECT_EQ(p->updates, 1);
    EXPECT_EQ(Only("OnDisable").size(), 1u);
    ev.Raise(4);
    EXPECT_EQ(got, 4);
    p->SetEnabled(true);
    h.Step();
    EXPECT_EQ(p->updates, 2);
    EXPECT_EQ(Only("OnEnable").size(), 2u);
}

// Both Destroy calls leave the object alive until the step, and the second adds nothing to the
// journal. The child goes through OnDisable and OnDestroy before its parent begins.
TEST_F(LifecycleTest, DestroyIsDeferredIdempotentAndChildrenFirst) {
    GameObject* parent = GameObject::Create("parent");
    AddProbe<Probe>(parent, "parent");
    AddProbe<Probe>(GameObject::Create("child", parent), "child");
    Ref<GameObject> ref(parent);
    h.Step();
    journal.clear();

    Object::Destroy(parent);
    Object::Destroy(parent);
    EXPECT_TRUE(ref);
    h.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(journal, (std::vector<std::string>{"child.OnDisable", "child.OnDestroy", "parent.OnDisable",
                                                 "parent.OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyOutlivesItsCaller) {
    GameObject* caller = GameObject::Create("caller");
    Ref<GameObject> target(GameObject::Create("target"));
    // The delay is tied to no caller: it runs on after the other object is gone. With steps of 0.1
    // s the target is there at 0.4 s and gone at 0.6 s.
    Object::Destroy(target.Get(), 0.5f);
    Object::DestroyImmediate(caller);
    h.Step(4); // 0.4 s
    EXPECT_TRUE(target);
    h.Step(2);
    EXPECT_FALSE(target);
}

TEST_F(LifecycleTest, QuitRunsQuitStepsThenDestructionThatSeesTheFlag) {
    AddProbe<Probe>(GameObject::Create("a"), "a");
    GameObject* kit = GameObject::Create("kit");
    AddProbe<EarlyProbe>(kit, "kit");
    Object::DontDestroyOnLoad(kit);
    h.Step();
    journal.clear();
    h.Quit();
    // kit was created later but has Order -5, so it quits first.
    EXPECT_EQ(Only("Quit"), (std::vector<std::string>{"kit.Quit", "a.Quit"}));
    // An object kept across scenes is destroyed at quit too, hence two.
    EXPECT_EQ(Only("OnDestroy(quitting)").size(), 2u);
    EXPECT_TRUE(Only("OnDestroy").empty());
}

TEST_F(LifecycleTest, PauseStopsFramesAndTheResumeFrameCarriesTheGap) {
    auto* p = AddProbe<Probe>(GameObject::Create("a"), "a");
    h.Step();
    EXPECT_TRUE(Only("Resume").empty()); // none at start-up
    h.Pause();
    h.Step(5);
    EXPECT_EQ(p->updates, 1);
    h.AdvanceClock(30.0);
    h.Resume();
    h.Step();
    EXPECT_EQ(p->updates, 2);
    // The five paused steps moved the clock but ran no frame: 30 + 5 * 0.1 + 0.1 for the resume
    // step = 30.6 s. DeltaTime is capped, so game code does not take that gap in one go.
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 30.0 + 0.1 * 6, 1e-3);
    EXPECT_LE(Time::DeltaTime(), Time::MaximumDeltaTime());
    EXPECT_EQ(Only("Pause").size(), 1u);
    EXPECT_EQ(Only("Resume").size(), 1u);
}

TEST_F(LifecycleTest, SceneReplacementKeepsPersistentObjects) {
    AddProbe<Probe>(GameObject::Create("old"), "old");
    GameObject* kit = GameObject::Create("kit");
    AddProbe<Probe>(kit, "kit");
    Object::DontDestroyOnLoad(kit);
    Ref<GameObject> kitRef(kit);

    auto scene = std::make_unique<Scene>("Next");
    // Destroys the old scene's objects inside the call, without a step. The persistent kit does
    // not become a root of the new scene, so RootCount is 0.
    Runtime::ReplaceScene(std::move(scene));
    EXPECT_EQ(Only("OnDestroy"), (std::vector<std::string>{"old.OnDestroy"}));
    EXPECT_TRUE(kitRef);
    EXPECT_EQ(Runtime::ActiveScene().Name(), "Next");
    EXPECT_EQ(Runtime::ActiveScene().RootCount(), 0u);
}

TEST_F(LifecycleTest, InvokesRunOnGameTimeAndDieWithTheComponent) {
    auto* p = AddProbe<Probe>(GameObject::Create("a"), "a");
    p->Invoke("Tick", 0.25f);
    p->InvokeRepeating("Tick", 1.0f, 0.5f);
    EXPECT_TRUE(p->IsInvoking("Tick"));
    h.Step(3); // 0.3 s
    EXPECT_EQ(p->ticks, 1);

    Time::SetTimeScale(0.0f);
    h.Step(20);
    EXPECT_EQ(p->ticks, 1);
    Time::SetTimeScale(1.0f);
    h.Step(13); // game time 1.6 s: repeats at 1.0 and 1.5
    EXPECT_EQ(p->ticks, 3);

    p->CancelInvoke("Tick");
    EXPECT_FALSE(p->IsInvoking());
    p->InvokeRepeating("Tick", 0.1f, 0.1f);
    // p is dead from here on, and its repeating call goes with it.
    Object::DestroyImmediate(p);
    h.Step(5); // nothing left to call
    EXPECT_EQ(Scheduler::IsInvoking(nullptr, nullptr), false);

    LogCapture log;
    auto* q = AddProbe<Probe>(GameObject::Create("b"), "b");
    q->Invoke("NoSuchMethod", 0.0f);
    EXPECT_TRUE(log.Contains("has no method NoSuchMethod"));
}

namespace {

// Never returns by itself, so it has to be ended from outside, through its owner or its handle.
// The routine's frame holds only the pointer n, so the counter has to outlive it.
Routine CountGame(int* n) {
    while (true) {
        co_await Wait(0.5f);
        ++*n;
    }
}

Routine CountReal(int* n) {
    while (true) {
        co_await WaitRealtime(0.5f);
        ++*n;
    }
}

Routine Steps(std::vector<std::string>* out) {
    out->push_back("first");
    co_await NextFrame();
    out->push_back("next");
    co_await EndOfFrame();
    out->push_back("end");
}

Routine Child(std::vector<std::string>* out) {
    out->push_back("child");
    co_await Wait(0.2f);
    out->push_back("child done");
}

Routine Parent(std::vector<std::string>* out) {
    // Runs Child up to its first wait at once, and continues only when Child has finished.
    co_await Child(out);
    out->push_back("parent after child");
}

} // namespace

// Ten steps are 1 s, or two waits of 0.5 s. At scale 0 game time stands still, so only the
// realtime routine gets two more.
TEST_F(LifecycleTest, RoutinesOnGameTimeStopAtScaleZeroWhileRealTimeRuns) {
    auto* p = AddProbe<Probe>(GameObject::Create("a"), "a");
    int game = 0, real = 0;
    p->StartRoutine(CountGame(&game));
    p->StartRoutine(CountReal(&real));
    h.Step(10); // 1 s
    EXPECT_EQ(game, 2);
    EXPECT_EQ(real, 2);
    Time::SetTimeScale(0.0f);
    h.Step(10);
    EXPECT_EQ(game, 2);
    EXPECT_EQ(real, 4);
}

TEST_F(LifecycleTest, RoutineFirstPassRunsInsideTheCallAndWaitsResume) {
    auto* p = AddProbe<Probe>(GameObject::Create("a"), "a");
    std::vector<std::string> out;
    p->StartRoutine(Steps(&out));
    EXPECT_EQ(out, (std::vector<std::string>{"first"}));
    // One frame is enough for both waits: NextFrame resumes within it and EndOfFrame at its close.
    h.Step();
    EXPECT_EQ(out, (std::vector<std::string>{"first", "next", "end"}));

    out.clear();
    p->StartRoutine(Parent(&out));
    EXPECT_EQ(out, (std::vector<std::string>{"child"}));
    h.Step(3);
    EXPECT_EQ(out, (std::vector<std::string>{"child", "child done", "parent after child"}));
}

TEST_F(LifecycleTest, RoutinesEndWithOwnerDestructionDeactivationOrHandle) {
    int a = 0, b = 0, c = 0;
    auto* pa = AddProbe<Probe>(GameObject::Create("a"), "a");
    GameObject* gb = GameObject::Create("b");
    auto* pb = AddProbe<Probe>(gb, "b");
    auto* pc = AddProbe<Probe>(GameObject::Create("c"), "c");
    pa->StartRoutine(CountGame(&a));
    pb->StartRoutine(CountGame(&b));
    RoutineHandle hc = pc->StartRoutine(CountGame(&c));
    Object::Destroy(pa->GetGameObject());
    gb->SetActive(false);
    pc->StopRoutine(hc);
    // 2 s would be enough for four counts each, so a sum of 0 shows that all three ways stop a
    // routine.
    h.Step(20);
    EXPECT_EQ(a + b + c, 0);
    EXPECT_EQ(Scheduler::RoutineCount(), 0u);
    gb->SetActive(true); // reactivation does not bring them back
    h.Step(10);
    EXPECT_EQ(b, 0);
}

TEST_F(LifecycleTest, EventsRaiseOverASnapshotAndSkipDeadListeners) {
    Event<> ev;
    std::vector<std::string> calls;
    auto* dead = AddProbe<Probe>(GameObject::Create("dead"), "dead");
    ListenerId second = 0;
    ev.Subscribe([&] {
        calls.push_back("first");
        ev.Unsubscribe(second);                          // still called in this raise
        ev.Subscribe([&] { calls.push_back("added"); }); // not called in this raise
    });
    second = ev.Subscribe([&] { calls.push_back("second"); });
    ev.Subscribe(dead, [&] { calls.push_back("dead"); });
    Object::DestroyImmediate(dead->GetGameObject());
    ev.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(ev.Count(), 2u); // the dead one pruned, "second" removed, "added" in

    // Re-entrant raise.
    Event<int> nested;
    int depth = 0;
    // Raise(1) calls Raise(2), that one Raise(3), and the check d < 3 ends the chain.
    nested.Subscribe([&](int d) {
        depth = std::max(depth, d);
        if (d < 3) nested.Raise(d + 1);
    });
    nested.Raise(1);
    EXPECT_EQ(depth, 3);
}

TEST_F(LifecycleTest, TransformHierarchyKeepsWorldPlacementOnReparent) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    a->GetTransform()->SetPosition({1, 2, 3});
    a->GetTransform()->SetEulerAngles({0, 90, 0});
    a->GetTransform()->SetLocalScale({2, 2, 2});
    b->GetTransform()->SetPosition({5, 0, 0});
    // Reparenting keeps the world placement, so the local values are worked out anew: under a
    // parent scaled by 2, b's local scale becomes 0.5 and its world scale stays 1.
    b->SetParent(a);
    EXPECT_NEAR(glm::distance(b->GetTransform()->Position(), glm::vec3(5, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(b->GetTransform()->LossyScale().x, 1.0f, 1e-5f);
    a->GetTransform()->SetPosition({0, 0, 0});
    // a moved by (-1, -2, -3) and b moves along, from (5, 0, 0) to (4, -2, -3).
    EXPECT_NEAR(glm::distance(b->GetTransform()->Position(), glm::vec3(4, -2, -3)), 0.0f, 1e-4f);
    EXPECT_EQ(Runtime::ActiveScene().Find("a/b"), b);
    // Refused: a parent under its own child.
    a->SetParent(b);
    EXPECT_EQ(a->Parent(), nullptr);
}
