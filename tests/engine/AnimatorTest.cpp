/*
 * Drives an Animator on a small rig and checks the states, poses, events and log lines that come
 * out. Load turns controller JSON into an AnimatorController, the fixture puts it on the root
 * object, and the harness advances the world in steps of 1/16 s, so a 0.5 s clip takes exactly 8
 * steps. Clip events reach the sinks through their reflected methods, and conditions set between
 * steps are acted on at the next step. The tests after the fixture ones feed malformed JSON to the
 * parser, or go through a temporary store, Resources and templates.
 */
#include "engine/animation/animator/Animator.h"
#include "engine/TempStore.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/core/TemplateWriter.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Records the animation events it receives.
class EventSink : public Behaviour {
public:
    // In call order and with the argument in the text, so one string comparison checks both the
    // method and its value, as in "Note 7".
    std::vector<std::string> calls;
    void Hit() { calls.push_back("Hit"); }
    void Note(int n) { calls.push_back("Note " + std::to_string(n)); }
};
// A second type with a method of the same name, used to show that an event is not taken up by the
// first component that has it.
class OtherSink : public Behaviour {
public:
    int hits = 0;
    void Hit() { ++hits; }
};
// Clip events name their target as text, so the method names registered here must match the
// "function" entries in the controller JSON. Namespace-scope constants do the registering, before
// a test body runs.
const auto regSink = Reflect<EventSink>("AnimatorTestSink")
                         .Base<Behaviour>()
                         .Method("Hit", &EventSink::Hit)
                         .Method("Note", &EventSink::Note);
const auto regOther =
    Reflect<OtherSink>("AnimatorTestOther").Base<Behaviour>().Method("Hit", &OtherSink::Hit);

// A two-part rig. Clips: "Swing" (loops, 0.5 s, an event at 0.25), "Attack" (0.5 s, once,
// a Note event), arm poses for the blend and the upper-body layer.
const char* kController = R"({
  "parameters": {"Attack": "trigger", "Speed": "float", "Carry": "bool", "Mode": {"type": "int", "default": 2}},
  "layers": [{
    "name": "Base",
    "default": "Idle",
    "states": {
      "Idle": {"clip": {"length": 0.5, "loop": true,
                         "curves": [{"path": "Arm", "position": [[0, 0, 0, 0]]},
                                    {"path": "Leg", "rotation": [[0, 0, 0, 0]]}],
                         "events": [{"time": 0.25, "function": "Hit"}]}},
      "Move": {"blend": "Speed", "motions": [
                 {"clip": {"length": 1, "loop": true, "curves": [{"path": "Arm", "position": [[0, 0, 0, 0]]}]}, "threshold": 0},
                 {"clip": {"length": 1, "loop": true, "curves": [{"path": "Arm", "position": [[0, 2, 0, 0]]}]}, "threshold": 1}]},
      "Attack": {"clip": {"length": 0.5,
                           "curves": [{"path": "Leg", "rotation": [[0, 0, 0, 0], [0.5, 0, 90, 0]]}],
                           "events": [{"time": 0.1, "function": "Note", "int": 7}]}}
    },
    "transitions": [
      {"from": "Idle", "to": "Attack", "when": [["Attack"]]},
      {"from": "Attack", "to": "Idle", "exitTime": 1},
      {"from": "Idle", "to": "Move", "when": [["Speed", ">", 0.1]], "duration": 0.5},
      {"from": "Move", "to": "Idle", "when": [["Speed", "<", 0.1]]}
    ]
  }, {
    "name": "Upper",
    "mask": ["Arm"],
    "default": "Empty",
    "states": {
      "Empty": {},
      "Carry": {"clip": {"length": 1, "curves": [{"path": "Arm", "position": [[0, 0, 5, 0]]},
                                                 {"path": "Leg", "position": [[0, 9, 9, 9]]}]}}
    },
    "transitions": [{"from": "Empty", "to": "Carry", "when": [["Carry", true]]},
                    {"from": "Carry", "to": "Empty", "when": [["Carry", false]]}]
  }]
})";

// Gives null in two cases, JSON that does not parse and a controller that is refused, and in both
// the reason is expected in error. The malformed-controller test depends on that text.
std::shared_ptr<AnimatorController> Load(const std::string& text, std::string& error) {
    auto json = Parse(text, &error);
    return json ? AnimatorController::FromJson(*json, nullptr, error) : nullptr;
}

// The rig shared by the TEST_F cases: a root with the animator and an event sink, and two children
// that the clips move.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        controller = Load(kController, error);
        // A fatal failure in SetUp keeps the test body from running, so the pointers below are not
        // used while still null.
        ASSERT_TRUE(controller) << error;
        root = GameObject::Create("npc");
        // The child names are the curve paths of the clips: "Arm" and "Leg" must match them for a
        // curve to find its transform.
        arm = GameObject::Create("Arm", root)->GetTransform();
        leg = GameObject::Create("Leg", root)->GetTransform();
        sink = root->AddComponent<EventSink>();
        animator = root->AddComponent<Animator>();
        animator->SetController(controller);
    }
    // Whole steps only: 0.5 s is 8 steps and 0.4375 s is 7. A time that is no multiple of 1/16 s
    // is rounded to the nearest step.
    void Seconds(double s) { h.Step(static_cast<int>(std::lround(s * 16.0))); }

    // Declared first, so it is built before the other members and destroyed after them, including
    // the controller's shared pointer.
    test::Harness h{1.0 / 16.0};
    std::shared_ptr<AnimatorController> controller;
    GameObject* root = nullptr;
    Transform* arm = nullptr;
    Transform* leg = nullptr;
    EventSink* sink = nullptr;
    Animator* animator = nullptr;
};

// Counts exact matches, so "Note 7" does not count a Note that arrived with another number.
int Count(const std::vector<std::string>& calls, const std::string& what) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), what));
}

} // namespace

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatUsesIt) {
    h.Step();
    EXPECT_EQ(animator->CurrentState(), "Idle");
    animator->SetTrigger("Attack");
    // A trigger reads as a bool: true from SetTrigger until a transition uses it or it is reset.
    EXPECT_TRUE(animator->GetBool("Attack"));
    h.Step();
    EXPECT_EQ(animator->CurrentState(), "Attack");
    EXPECT_FALSE(animator->GetBool("Attack"));
    // Back to idle when the clip ends, and no second attack: the trigger is spent.
    Seconds(0.5);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    // Two more idle loops give a leftover trigger time to start Attack again, which would add a
    // second "Note 7".
    Seconds(1.0);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_EQ(Count(sink->calls, "Note 7"), 1);
    // ResetTrigger takes back a trigger that nothing used yet.
    animator->SetTrigger("Attack");
    animator->ResetTrigger("Attack");
    // The step matters: the Idle to Attack condition is tested while stepping, so without it the
    // state would be Idle whether or not the reset worked.
    h.Step();
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, ExitTimeTransitionWaitsForTheClipsEnd) {
    h.Step();
    animator->SetTrigger("Attack");
    h.Step();
    // The step that enters Attack leaves its clip at time 0, so 7 more steps put it at 0.4375 s,
    // one step short of the end. The leg has then turned 90 * 0.875 = 78.75 degrees.
    Seconds(0.4375);
    EXPECT_EQ(animator->CurrentState(), "Attack");
    EXPECT_NEAR(leg->LocalEulerAngles().y, 90.0f * 0.4375f / 0.5f, 0.01f);
    // The eighth step reaches 0.5 s, one full clip length, which is what "exitTime": 1 stands for.
    // Idle takes over in the same step, and its own leg curve turns the leg back to 0.
    h.Step();
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_NEAR(leg->LocalEulerAngles().y, 0.0f, 0.01f);
}

TEST_F(AnimatorTest, ClipEventCallsTheNamedMethodOncePerLoopOnEveryComponent) {
    auto* other = root->AddComponent<OtherSink>();
    // The event falls at 0.25, 0.75, 1.25 and 1.75 s, hence four calls for each sink.
    Seconds(2.0); // four loops of the 0.5 s idle clip
    EXPECT_EQ(Count(sink->calls, "Hit"), 4);
    EXPECT_EQ(other->hits, 4);
    // The argument travels with the call.
    animator->SetTrigger("Attack");
    // One step to enter Attack and three to play it to 0.1875 s, which passes the Note event at
    // 0.1 s.
    Seconds(0.25);
    EXPECT_EQ(Count(sink->calls, "Note 7"), 1);
}

TEST_F(AnimatorTest, EventWithoutReceiverIsReportedOnce) {
    // Without the sink no component on the root has a Hit method. The fixture's sink pointer is
    // stale from here on and must not be used in this test.
    Object::DestroyImmediate(sink);
    // Three idle loops raise the event three times, yet one log line is expected.
    Seconds(1.5);
    EXPECT_EQ(h.Log().Count("no component takes the event Hit"), 1);
}

TEST_F(AnimatorTest, StoppedAnimatorHoldsItsPoseFiresNoEventAndDropsTriggers) {
    animator->SetTrigger("Attack");
    h.Step();
    Seconds(0.25);
    float held = leg->LocalEulerAngles().y;
    // Makes sure the leg has left its rest pose. At 0 degrees the comparison after the stop could
    // pass without a pose being held.
    ASSERT_GT(held, 1.0f);
    animator->Stop();
    EXPECT_TRUE(animator->IsStopped());
    // The Note event at 0.1 s has been passed already, so the count is taken here and compared,
    // not expected to be zero.
    size_t calls = sink->calls.size();
    Seconds(2.0);
    EXPECT_FLOAT_EQ(leg->LocalEulerAngles().y, held);
    EXPECT_EQ(sink->calls.size(), calls);

    animator->SetTrigger("Attack");
    // A stopped animator drops the trigger at once instead of keeping it for Resume.
    EXPECT_FALSE(animator->GetBool("Attack"));
    animator->Resume();
    // Long enough to finish the interrupted Attack and to play into another one. Had the dropped
    // trigger survived, a second "Note 7" would be counted.
    Seconds(1.0);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_EQ(Count(sink->calls, "Note 7"), 1);
}

TEST_F(AnimatorTest, DampedFloatFollowsAndConverges) {
    const float dt = 1.0f / 16.0f;
    // The last two arguments are the damping time and the time passed since the previous call. The
    // value moves inside SetFloat itself, so this test needs no harness step.
    animator->SetFloat("Speed", 1.0f, 0.1f, dt);
    float first = animator->GetFloat("Speed");
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 1.0f);
    // With the first call this makes 33 calls, about 2 s or some twenty damping times, enough to
    // come within 0.001 of the target.
    for (int i = 0; i < 32; ++i)
        animator->SetFloat("Speed", 1.0f, 0.1f, dt);
    EXPECT_NEAR(animator->GetFloat("Speed"), 1.0f, 1e-3f);
    // Without damping the value is taken at once.
    animator->SetFloat("Speed", 0.25f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.25f);
}

TEST_F(AnimatorTest, BlendByParameterAndTimedTransition) {
    animator->SetFloat("Speed", 0.5f);
    // A speed of 0.5 meets the "> 0.1" condition. The starting step leaves the blend at weight 0,
    // so four more steps bring it to one half.
    h.Step(); // Idle -> Move starts its 0.5 s blend
    EXPECT_TRUE(animator->IsInTransition());
    Seconds(0.25);
    // Half way from idle (arm at 0) to the blend, which itself is half way to 2.
    EXPECT_NEAR(arm->LocalPosition().x, 0.5f, 0.01f);
    // That makes 0.75 s since the start, past the 0.5 s duration, so Move stands alone: a speed of
    // 0.5 between the thresholds 0 and 1 gives x = 1.
    Seconds(0.5);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->CurrentState(), "Move");
    EXPECT_NEAR(arm->LocalPosition().x, 1.0f, 1e-4f);
    animator->SetFloat("Speed", 3.0f); // past the last threshold: the last clip alone
    h.Step();
    EXPECT_NEAR(arm->LocalPosition().x, 2.0f, 1e-4f);
}

TEST_F(AnimatorTest, UpperLayerOverridesOnlyInsideItsMask) {
    // The Idle clip has a rotation curve for the leg but none for its position, so this value
    // stays unless the upper layer writes to it.
    leg->SetLocalPosition({1, 1, 1});
    h.Step();
    animator->SetBool("Carry", true);
    // The Upper transitions have no duration, so one step is enough to switch fully in either
    // direction.
    h.Step();
    EXPECT_EQ(animator->CurrentState(1), "Carry");
    EXPECT_NEAR(arm->LocalPosition().y, 5.0f, 1e-4f);
    // The carry clip also names the leg, but the leg is outside the layer's mask.
    EXPECT_EQ(leg->LocalPosition(), glm::vec3(1, 1, 1));
    // Back in Empty, a state without a clip, the upper layer adds nothing and the arm shows the
    // base layer's 0 again.
    animator->SetBool("Carry", false);
    h.Step();
    EXPECT_NEAR(arm->LocalPosition().y, 0.0f, 1e-4f);
}

TEST_F(AnimatorTest, ParametersOfTheWrongNameOrTypeAreReportedOnce) {
    // The default from the long form of a parameter, {"type": "int", "default": 2}, can be read
    // before the first step.
    EXPECT_EQ(animator->GetInteger("Mode"), 2);
    animator->SetFloat("Nope", 1.0f);
    animator->SetFloat("Nope", 2.0f);
    // Speed is a float, so the call is logged and has no effect: the value read at the end is
    // still 0.
    animator->SetBool("Speed", true);
    EXPECT_EQ(h.Log().Count("no parameter Nope"), 1);
    EXPECT_EQ(h.Log().Count("parameter Speed is of another type"), 1);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.0f);
}

TEST(AnimatorControllerTest, MalformedControllersAreRefusedWithAReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // The reason is a part of the expected message, not the whole of it. Several cases put
    // "states" at the top level without "layers", so they are refused for the fault they show and
    // not for that short form.
    const Case cases[] = {
        {R"([])", "a controller is an object"},
        {R"({"states": {}})", "\"states\" maps names to states"},
        {R"({"parameters": {"A": "colour"}, "states": {"S": {}}})",
         "the type is bool, int, float or trigger"},
        {R"({"states": {"S": {}}, "transitions": [{"from": "S", "to": "T", "exitTime": 1}]})",
         "unknown state"},
        {R"({"states": {"S": {}}, "transitions": [{"from": "S", "to": "S", "when": [["X"]]}]})",
         "no parameter X"},
        {R"({"states": {"S": {}}, "transitions": [{"from": "any", "to": "S"}]})",
         "needs a condition or an exit time"},
        {R"({"parameters": {"F": "float"}, "states": {"S": {}}, "transitions": [{"from": "S", "to": "S", "when": [["F", "==", 1]]}]})",
         "bad condition"},
        {R"({"states": {"S": {"clip": {"length": 1, "curves": [{"path": "A", "rotation": [[0, 1, 2]]}]}}}})",
         "a key is [time, x, y, z]"},
        {R"({"states": {"S": {"clip": {"length": 1, "curves": [{"path": "A", "scale": [[0.5, 1, 1, 1], [0.2, 1, 1, 1]]}]}}}})",
         "key times must rise"},
        {R"({"states": {"S": {"clip": {"length": 0}}}})", "positive \"length\""},
        {R"({"states": {"S": {"clip": {"length": 1, "events": [{"time": 0.5, "function": "F", "int": 1, "bool": true}]}}}})",
         "one argument at most"},
        {R"({"states": {"S": {"clip": "Missing/Clip"}}})", "no clip Missing/Clip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_EQ(Load(c.json, error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(AnimationResourcesTest, LoadFromTheStoreOnceReportBadFilesOnceAndRefusePathsOutside) {
    test::Harness h;
    test::TempStore store;
    // Files carry the .json extension, while Resources and the "clip" entries use the path without
    // it.
    store.Write("Anim/Wave.json", R"({"length": 1, "loop": true})");
    store.Write("Anim/Rig.json", R"({"states": {"Wave": {"clip": "Anim/Wave"}}})");
    store.Write("Anim/Broken.json", R"({"length": )");
    store.Write("Anim/Uses.json", R"({"states": {"S": {"clip": "Anim/Broken"}}})");

    auto controller = Resources::Load<AnimatorController>("Anim/Rig");
    ASSERT_TRUE(controller);
    // Equal pointers: the second load returns the same controller instead of parsing the file
    // again.
    EXPECT_EQ(controller, Resources::Load<AnimatorController>("Anim/Rig"));
    // The clip named inside the controller comes from the same cache as one loaded directly, so
    // animators share it.
    EXPECT_EQ(controller->Layers()[0].states[0].motions[0].clip, Resources::Load<AnimationClip>("Anim/Wave"));
    EXPECT_EQ(controller->Layers()[0].states[0].motions[0].clip->Path(), "Anim/Wave");
    // The state itself sets no "loop" and takes it from its clip.
    EXPECT_TRUE(controller->Layers()[0].states[0].loop);

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Resources::Load<AnimationClip>("Anim/Broken"), nullptr);
    // The fourth request for the broken clip, this time from inside a controller. The clip's own
    // error is still logged once, and the controller adds a line of its own that names the layer
    // by its index, as it has no name.
    EXPECT_EQ(Resources::Load<AnimatorController>("Anim/Uses"), nullptr);
    EXPECT_EQ(h.Log().Count("[Animation] Anim/Broken.json"), 1);
    EXPECT_TRUE(h.Log().Contains("[Animation] Anim/Uses.json: layer Layer 0, state S: no clip Anim/Broken"));
    // An edited file is read again.
    store.Write("Anim/Broken.json", R"({"length": 2})");
    // Two writes close together can carry the same time stamp on a coarse file system. Moving it 5
    // s ahead makes the file clearly newer than the one that failed.
    std::filesystem::last_write_time(store.Root() / "Anim/Broken.json",
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
    ASSERT_TRUE(Resources::Load<AnimationClip>("Anim/Broken"));

    // A parent step, an absolute path, a path that climbs out after first going down, and a
    // backslash, each refused before it can name a file.
    for (const char* bad : {"../etc/passwd", "/etc/passwd", "Anim/../../x", "Anim\\Wave"}) {
        EXPECT_EQ(Resources::Load<AnimationClip>(bad), nullptr);
        EXPECT_TRUE(h.Log().Contains(std::string("refused path \"") + bad)) << bad;
    }
    auto* animator = GameObject::Create("a")->AddComponent<Animator>();
    EXPECT_FALSE(animator->SetControllerPath("Anim/Nothing"));
    EXPECT_TRUE(h.Log().Contains("[Animator] a: no controller at Anim/Nothing"));
    h.Step(); // an animator without a controller does nothing
}

// Checks the way from template data to a live Animator and back to template data.
TEST(AnimatorFieldsTest, TemplatesCarryTheControllerAndTheSpeed) {
    test::Harness h{0.25};
    test::TempStore store;
    store.Write("Anim/Wave.json", R"({"length": 1, "loop": true})");
    store.Write("Anim/Rig.json", R"({"states": {"Wave": {"clip": "Anim/Wave"}}})");
    store.Write("Npc.json", R"({"name": "Npc", "components": [
      {"type": "Animator", "fields": {"controller": "Anim/Rig", "speed": 2}}]})");
    store.Write("Bad.json", R"({"name": "Bad", "components": [
      {"type": "Animator", "fields": {"controller": "Anim/Missing"}}]})");

    GameObject* npc = h.Instantiate("Npc");
    ASSERT_TRUE(npc);
    auto* animator = npc->GetComponent<Animator>();
    EXPECT_EQ(animator->Controller(), Resources::Load<AnimatorController>("Anim/Rig"));
    EXPECT_EQ(animator->Speed(), 2.0f);
    h.Step();
    // One step of 0.25 s at speed 2 plays 0.5 s of the 1 s clip.
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.5f);
    // The controller is written back as its resource path, not as its content, so the template can
    // be loaded again.
    const Json fields = TemplateWriter::Write(*npc)["components"][0]["fields"];
    EXPECT_EQ(fields["controller"], "Anim/Rig");
    EXPECT_EQ(fields["speed"], 2.0);

    // A missing controller fails only its field: the animator is there, with none.
    GameObject* bad = h.Instantiate("Bad");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->GetComponent<Animator>()->Controller(), nullptr);
    EXPECT_TRUE(h.Log().Contains("no resource of the field's type at Anim/Missing"));
}
