/*
 * Checks the rigs and animator controllers that ship as content, by building them and playing them
 * frame by frame. Spawn puts an EventLog and an Animator on a built rig; the animator then calls
 * the log's registered methods by the names in the clips, and the tests compare the recorded
 * calls, the current states and the transforms. Time moves only through the harness, at 60 steps a
 * second, so the waits are counted in whole frames. There is no temporary store here: the content
 * comes from the resource root in force. The last test needs neither content nor harness and feeds
 * bad descriptions straight to the reader.
 */
#include "engine/animation/animator/Animator.h"
#include "engine/animation/rig/Rig.h"
#include "engine/animation/rig/RigBuilder.h"
#include "engine/animation/rig/RigDescription.h"
#include "engine/animation/rig/RigPart.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/TemplateParser.h"
#include "engine/core/TemplateWriter.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Stands in for the game's receivers of the rigs' animation events.
class EventLog : public Behaviour {
public:
    // Calls are kept in the order they arrive, since the attack test checks the sequence as well
    // as the names. Tests clear it between actions.
    std::vector<std::string> calls;
    void Damage() { calls.push_back("Damage"); }
    void FootStep() { calls.push_back("FootStep"); }
    void SoundSwordSwipe() { calls.push_back("SoundSwordSwipe"); }
    void ActivateWeaponColliders() { calls.push_back("ActivateWeaponColliders"); }
    void DeactivateWeaponColliders() { calls.push_back("DeactivateWeaponColliders"); }
    void OnUse() { calls.push_back("OnUse"); }
    void SoundPushButton() { calls.push_back("SoundPushButton"); }
    // Counts over the whole record since it was last cleared, so a count taken after two actions
    // includes both.
    int Count(const std::string& what) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), what));
    }
};
// Animation events find their receiver by these strings, so a name here has to match the function
// name in the clips exactly.
const auto regLog = Reflect<EventLog>("RigContentEventLog")
                        .Base<Behaviour>()
                        .Method("Damage", &EventLog::Damage)
                        .Method("FootStep", &EventLog::FootStep)
                        .Method("SoundSwordSwipe", &EventLog::SoundSwordSwipe)
                        .Method("ActivateWeaponColliders", &EventLog::ActivateWeaponColliders)
                        .Method("DeactivateWeaponColliders", &EventLog::DeactivateWeaponColliders)
                        .Method("OnUse", &EventLog::OnUse)
                        .Method("SoundPushButton", &EventLog::SoundPushButton);

// The names a clip may call. It is wider than EventLog: the three CamShake names are allowed in
// the content but have no receiver in these tests.
const std::set<std::string> kEventNames = {
    "Damage", "FootStep",        "SoundSwordSwipe", "ActivateWeaponColliders", "DeactivateWeaponColliders",
    "OnUse",  "SoundPushButton", "CamShakeMini",    "CamShakeLight",           "CamShakeHeavy"};

// Borrowed pointers to a spawned rig and the two components on its root. They are good only while
// the object lives.
struct Animated {
    GameObject* root;
    Animator* animator;
    EventLog* log;
};

// Builds a rig and attaches what the playing tests need. The result of Build is used without a
// check, so the path must name a rig that loads. The controller can be read from the animator
// straight after this call, as the controllers test does before its first step.
Animated Spawn(const std::string& rig, const std::string& controller) {
    GameObject* root = RigBuilder::Build(rig);
    auto* log = root->AddComponent<EventLog>();
    auto* animator = root->AddComponent<Animator>();
    animator->SetControllerPath(controller);
    return {root, animator, log};
}

class RigContentTest : public ::testing::Test {
protected:
    // Turns seconds into whole steps, for example 0.25 s into 15 and 1.2 s into 72. Rounding
    // matters because a product can land just below a whole number, and cutting it off would lose
    // a frame.
    void Seconds(double s) { h.Step(static_cast<int>(std::lround(s * 60.0))); }
    // The step length must stay in line with the factor 60 in Seconds, or the waits no longer last
    // as long as they say.
    test::Harness h{1.0 / 60.0};
};

} // namespace

// Guards the part names that clips, sockets and game code look up by path, and then the rough
// proportions of the figure in its rest pose.
TEST_F(RigContentTest, HumanoidHasItsPartsAndSockets) {
    GameObject* rig = RigBuilder::Build("Rigs/Humanoid");
    ASSERT_TRUE(rig);
    // Paths are relative to the rig's root, which is not itself named in them. A part that is
    // moved under another parent changes its path and fails here.
    const char* paths[] = {"Pelvis",
                           "Pelvis/Spine",
                           "Pelvis/Spine/Head",
                           "Pelvis/Spine/ArmL/ForearmL/HandL",
                           "Pelvis/Spine/ArmR/ForearmR/HandR/WeaponSocket",
                           "Pelvis/Spine/CarrySocket",
                           "Pelvis/LegL/ShinL/FootL",
                           "Pelvis/LegR/ShinR/FootR"};
    for (const char* p : paths)
        EXPECT_TRUE(rig->FindChild(p)) << p;
    // A socket is a RigPart like the others and tells itself apart through IsSocket, so it has a
    // place in the tree that things can be attached to.
    EXPECT_TRUE(
        rig->FindChild("Pelvis/Spine/ArmR/ForearmR/HandR/WeaponSocket")->GetComponent<RigPart>()->IsSocket());
    EXPECT_EQ(rig->FindChild("Pelvis/Spine/Head")->GetComponent<RigPart>()->shape, PartShape::Sphere);
    // Standing on the ground, about a man's height, the right hand on +X.
    float head = rig->FindChild("Pelvis/Spine/Head")->GetTransform()->Position().y;
    EXPECT_GT(head, 1.5f);
    EXPECT_LT(head, 1.9f);
    EXPECT_GT(rig->FindChild("Pelvis/Spine/ArmR/ForearmR/HandR")->GetTransform()->Position().x, 0.0f);
    // The foot's origin may lie between 0.02 and 0.06 above the ground, so the figure neither
    // sinks in nor floats.
    EXPECT_NEAR(rig->FindChild("Pelvis/LegL/ShinL/FootL")->GetTransform()->Position().y, 0.04f, 0.02f);
}

// Checks the shape of the body and looks up a selection of the parts below it. Of the action
// buttons only the first and the sixth are named here; the third is exercised by the press test.
TEST_F(RigContentTest, GamepadHasItsBodyGripsAndButtonSockets) {
    GameObject* rig = RigBuilder::Build("Rigs/Gamepad");
    ASSERT_TRUE(rig);
    EXPECT_EQ(rig->FindChild("Body")->GetComponent<RigPart>()->shape, PartShape::RoundedBox);
    for (const char* p : {"Body/GripL", "Body/GripR", "Body/PointerSocket", "Body/Buttons/Action1",
                          "Body/Buttons/Action6", "Body/Buttons/Power2", "Body/Buttons/Power3",
                          "Body/Buttons/Power4", "Body/ActionExtra/ButtonActionExtra", "Body/Arrows/ArrowUp",
                          "Body/Arrows/ArrowDown", "Body/Arrows/ArrowLeft", "Body/Arrows/ArrowRight"})
        EXPECT_TRUE(rig->FindChild(p)) << p;
}

// Two agreements between separate content files are checked: the paths animated by a controller
// exist in its rig, and the functions called by its clips are among kEventNames. A rename on one
// side alone shows up here.
TEST_F(RigContentTest, ControllersFitTheirRigsAndCallOnlyTheSystemsEventNames) {
    struct Case {
        const char* rig;
        const char* controller;
    };
    const Case cases[] = {{"Rigs/Humanoid", "Animations/Humanoid/Controller"},
                          {"Rigs/Gamepad", "Animations/Gamepad/Controller"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.controller);
        Animated a = Spawn(c.rig, c.controller);
        // Asserted before use because a controller that does not load would make the loops below
        // read through null.
        const AnimatorController* controller = a.animator->Controller().get();
        ASSERT_TRUE(controller);
        // A channel says which part it moves by a path from the rig's root. The path is printed on
        // failure, so the clip or part to correct is known at once.
        for (const auto& ch : controller->Channels())
            EXPECT_TRUE(a.root->FindChild(ch.path)) << ch.path;
        // Goes down from layers to states to motions to the events of their clips, so a clip used
        // by several states is checked several times, which does no harm.
        for (const auto& layer : controller->Layers())
            for (const auto& state : layer.states)
                for (const auto& motion : state.motions)
                    for (const auto& e : motion.clip->Events())
                        EXPECT_TRUE(kEventNames.contains(e.function)) << e.function;
    }
    // Both rigs are still in the scene, so one step runs both animators. The log has not been
    // cleared since the start of the test, so complaints from loading count as well.
    h.Step();
    EXPECT_FALSE(h.Log().Contains("[Animator]"));
    EXPECT_FALSE(h.Log().Contains("[Animation]"));
    // This controller is only loaded, because there is no rig for it in the table above.
    EXPECT_TRUE(Resources::Load<AnimatorController>("Animations/Switch/Controller"));
}

// Each trigger must lead to its state, and the short actions must then come back to movement on
// their own, while Sit and Spinner hold until something else ends them.
TEST_F(RigContentTest, HumanoidActionsPlayAndReturnToMovement) {
    struct Case {
        const char* trigger;
        const char* state;
        // True if the state ends by itself, in which case "Move" is expected at the end. The
        // trigger and the state are listed apart because they can differ, as with GrowUp and Grow.
        bool returns;
    };
    const Case cases[] = {{"Attack", "Attack", true},     {"Slash", "Slash", true},
                          {"Jump", "Jump", true},         {"GrowUp", "Grow", true},
                          {"Interact", "Interact", true}, {"Sit", "Sit", false},
                          {"Spinner", "Spinner", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trigger);
        // A new figure for each case, so the state left by one trigger cannot influence the next.
        Animated a = Spawn("Rigs/Humanoid", "Animations/Humanoid/Controller");
        h.Step();
        a.animator->SetTrigger(c.trigger);
        Seconds(0.25); // past the short blend in
        EXPECT_EQ(a.animator->CurrentState(), c.state);
        // Together with the wait above, 1.75 s have passed since the trigger. An action with a
        // longer clip than that would still be playing and fail here.
        Seconds(1.5);
        EXPECT_EQ(a.animator->CurrentState(), c.returns ? "Move" : c.state);
    }
}

// The collider window has to open before the hit and close after it. The whole list is compared,
// so an extra, missing or doubled event fails too, as does a footstep from a figure that stands
// still.
TEST_F(RigContentTest, HumanoidAttackOpensItsWindowAroundTheHit) {
    Animated a = Spawn("Rigs/Humanoid", "Animations/Humanoid/Controller");
    h.Step();
    a.animator->SetTrigger("Attack");
    Seconds(1.0);
    EXPECT_EQ(a.log->calls, (std::vector<std::string>{"ActivateWeaponColliders", "SoundSwordSwipe", "Damage",
                                                      "DeactivateWeaponColliders"}));
    // The record is emptied so that the second list holds the slash alone. The slash opens and
    // closes the same window, but its clip sends no Damage.
    a.log->calls.clear();
    a.animator->SetTrigger("Slash");
    Seconds(1.0);
    EXPECT_EQ(a.log->calls, (std::vector<std::string>{"ActivateWeaponColliders", "SoundSwordSwipe",
                                                      "DeactivateWeaponColliders"}));
}

// Uses two layers at once: the run on the base layer and the carry pose on layer 1, which takes
// over the arms and leaves the legs to the run.
TEST_F(RigContentTest, HumanoidRunsStepsAndCarriesWithTheUpperBodyOnly) {
    Animated a = Spawn("Rigs/Humanoid", "Animations/Humanoid/Controller");
    a.animator->SetBool("Run", true);
    a.animator->SetFloat("Speed", 1.0f);
    h.Step();
    EXPECT_EQ(a.animator->CurrentState(), "RunMove");
    // Drops whatever the first step may have recorded, so the count covers the 72 frames that
    // follow and nothing else.
    a.log->calls.clear();
    Seconds(1.2); // two loops of the run
    // Two loops in 1.2 s make 0.6 s a loop, and with a step for each foot that gives 2 x 2 = 4
    // calls. Changing the length of the run clip changes this number.
    EXPECT_EQ(a.log->Count("FootStep"), 4);

    Transform* arm = a.root->FindChild("Pelvis/Spine/ArmL")->GetTransform();
    Transform* leg = a.root->FindChild("Pelvis/LegL")->GetTransform();
    a.animator->SetBool("Carry", true);
    Seconds(0.5);
    // The index picks the layer; without one, CurrentState reports the base layer, as above.
    EXPECT_EQ(a.animator->CurrentState(1), "Carry");
    // 290 degrees is the same turn as -70, here in the form that runs up to 360.
    EXPECT_NEAR(arm->LocalEulerAngles().x, 290.0f, 1.0f); // held forward, whatever the run does
    // The leg is sampled twice, 9 frames apart, which is a quarter of the run's loop. If the carry
    // layer covered the legs as well, the angle would stay the same.
    float before = leg->LocalEulerAngles().x;
    Seconds(0.15);
    EXPECT_NE(leg->LocalEulerAngles().x, before); // the legs keep running
}

// Buttons are driven by triggers and spring back by themselves; arrows are driven by a bool and
// stay down as long as it is true. Both are seen through the y scale of the part.
TEST_F(RigContentTest, GamepadButtonsPressAndArrowsHold) {
    Animated a = Spawn("Rigs/Gamepad", "Animations/Gamepad/Controller");
    Transform* button = a.root->FindChild("Body/Buttons/Action3")->GetTransform();
    Transform* arrow = a.root->FindChild("Body/Arrows/ArrowLeft")->GetTransform();
    h.Step();
    a.animator->SetTrigger("PressAction3");
    // Three frames in, the button is caught while it is pressed flat. A much longer wait would
    // find it already back at full height.
    Seconds(0.05);
    EXPECT_LT(button->LocalScale().y, 0.6f);
    Seconds(0.3);
    EXPECT_FLOAT_EQ(button->LocalScale().y, 1.0f);
    EXPECT_EQ(a.log->Count("SoundPushButton"), 1);

    // An arrow held while a button is pressed: both play, on their own layers.
    a.animator->SetBool("PressLeftArrow", true);
    a.animator->SetTrigger("PressAction3");
    Seconds(0.5);
    EXPECT_FLOAT_EQ(arrow->LocalScale().y, 0.35f);
    // The count was not cleared: one call from the first press, one from the arrow and one from
    // the second press make 3. Holding the arrow for half a second adds no further calls.
    EXPECT_EQ(a.log->Count("SoundPushButton"), 3);
    a.animator->SetBool("PressLeftArrow", false);
    Seconds(0.2);
    EXPECT_FLOAT_EQ(arrow->LocalScale().y, 1.0f);
}

// A template places a humanoid with two components; a template written from it carries
// the parts themselves, and instancing that does not build them twice.
TEST_F(RigContentTest, TemplatesPlaceARigAndCarryItsPartsData) {
    // The Rig component names a description and builds the parts while the template is instanced,
    // which is why the head can be found below before any step has run.
    auto hero = TemplateParser::ParseText(R"({"name": "Hero", "components": [
      {"type": "Rig", "fields": {"description": "Rigs/Humanoid"}},
      {"type": "Animator", "fields": {"controller": "Animations/Humanoid/Controller"}}]})",
                                          "Hero", "Hero.json");
    ASSERT_TRUE(hero);
    GameObject* placed = Object::Instantiate(hero);
    ASSERT_TRUE(placed && placed->FindChild("Pelvis/Spine/Head"));
    h.Step();
    EXPECT_EQ(placed->GetComponent<Animator>()->CurrentState(), "Move");
    EXPECT_FALSE(h.Log().Contains("[Animator]"));

    RigPart* head = placed->FindChild("Pelvis/Spine/Head")->GetComponent<RigPart>();
    // These values are set by hand after the rig is built. If the copy were built again from the
    // description, they would be lost, so finding them later shows that the written data was used.
    head->shapeEuler = {0, 45, 0};
    head->ragdoll = {4.5f, 25.0f, 10.0f};
    const Json written = TemplateWriter::Write(*placed);
    // Refers into the written document and is valid only as long as that exists. The pelvis comes
    // first because it is the first child of the root.
    const Json& pelvis = written["children"][0];
    ASSERT_EQ(pelvis["name"], "Pelvis");
    // The writer stores an enum as its number. Reading also takes the name, which the end of this
    // test checks.
    EXPECT_EQ(pelvis["components"][0]["fields"]["shape"], static_cast<int>(PartShape::RoundedBox));
    auto copy = TemplateParser::ParseJson(written, "Copy", "Copy.json");
    ASSERT_TRUE(copy);
    GameObject* again = Object::Instantiate(copy);
    ASSERT_TRUE(again);
    // Parts built a second time beside the written ones would give the copy more children than the
    // original.
    EXPECT_EQ(again->GetTransform()->ChildCount(), placed->GetTransform()->ChildCount());
    const RigPart* copied = again->FindChild("Pelvis/Spine/Head")->GetComponent<RigPart>();
    EXPECT_EQ(copied->shape, PartShape::Sphere);
    EXPECT_EQ(copied->size, head->size);
    EXPECT_EQ(copied->center, head->center);
    EXPECT_NEAR(copied->shapeEuler.y, 45.0f, 1e-3f);
    EXPECT_EQ(copied->material, head->material);
    EXPECT_EQ(copied->ragdoll.mass, 4.5f);
    EXPECT_EQ(copied->ragdoll.swing, 25.0f);
    EXPECT_EQ(copied->ragdoll.twist, 10.0f);
    // Shapes also read by name.
    auto named = TemplateParser::ParseText(R"({"name": "P", "components": [
      {"type": "RigPart", "fields": {"shape": "Capsule", "radius": 0.1, "height": 0.6}}]})",
                                           "P", "P.json");
    ASSERT_TRUE(named);
    // Looks at the template's prototype directly; nothing has to be instanced to read a field.
    EXPECT_EQ(named->Root()->GetComponent<RigPart>()->shape, PartShape::Capsule);
}

// Needs no fixture, because FromJson works on parsed JSON without the store or a running scene. A
// refusal is a null result together with a reason in the string passed in.
TEST(RigDescriptionTest, MalformedRigsAreRefusedWithAReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // An empty list of parts is refused as well as a missing one. In the fourth case the parent
    // does exist, but only after the part that names it: parents must come first, so one pass over
    // the list can build the tree. The reasons are fragments of the messages, not their full text.
    const Case cases[] = {
        {R"({"parts": []})", "\"parts\" is a list"},
        {R"({"parts": [{"name": "A/B"}]})", "without '/'"},
        {R"({"parts": [{"name": "A"}, {"name": "A"}]})", "the name is taken"},
        {R"({"parts": [{"name": "A", "parent": "B"}, {"name": "B"}]})", "names an earlier part"},
        {R"({"parts": [{"name": "A", "shape": "Teapot"}]})", "unknown shape"},
        {R"({"parts": [{"name": "A", "position": [1, 2]}]})", "a vector is [x, y, z]"},
        {R"({"parts": [{"name": "A", "ragdoll": {"mass": -1}}]})", "\"ragdoll\" is {mass, swing, twist}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        // These texts are well-formed JSON, which is asserted so that the refusal is known to come
        // from the rig reader and not from the parser.
        auto json = Parse(c.json, &error);
        ASSERT_TRUE(json);
        EXPECT_EQ(RigDescription::FromJson(*json, error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}
