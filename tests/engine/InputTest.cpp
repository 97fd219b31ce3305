/*
 * Feeds pointer, key and window events in by hand and checks what the input state, the pan
 * recogniser and the pause handling make of them. A pointer or key call shows its effect only
 * after h.Step has run a frame, while window events go through WindowLifecycle and act at once.
 * Recorded keeps each state update of a pan with its delta, which lets a test compare a whole
 * gesture with one list.
 */
#include "engine/input/Input.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/input/Gestures.h"
#include "engine/input/PanGesture.h"
#include "engine/platform/WindowLifecycle.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Seen {
    GestureState state;
    Vector2 delta;
    bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Seen. It makes a failed list comparison readable.
void PrintTo(const Seen& s, std::ostream* os) {
    *os << "{" << static_cast<int>(s.state) << ", " << s.delta.x << "," << s.delta.y << "}";
}

// A recogniser whose every state update is written down.
struct Recorded {
    PanGesture pan;
    std::vector<Seen> seen;
    explicit Recorded(float threshold = 0.0f) {
        pan.SetStartThreshold(threshold);
        // The listener captures this and Gestures is given the address of pan, so a Recorded must
        // stay where it was built.
        pan.StateUpdated.Subscribe([this](PanGesture& g) { seen.push_back({g.State(), g.Delta()}); });
        Gestures::Add(&pan);
    }
};

// Owns a recogniser the way a game component does.
class PanOwner : public Behaviour {
public:
    std::unique_ptr<PanGesture> pan;
    int updates = 0;
    void Start() override {
        pan = std::make_unique<PanGesture>();
        pan->StateUpdated.Subscribe([this](PanGesture&) { ++updates; });
        // Passing this as owner ties the registration to the component's life. As it happens in
        // Start, a test has to step once before the recogniser counts.
        Gestures::Add(pan.get(), this);
    }
};

class PauseProbe : public Behaviour {
public:
    std::vector<bool> pauses;
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

const auto regOwner = Reflect<PanOwner>("PanOwnerForTest").Base<Behaviour>();
const auto regProbe = Reflect<PauseProbe>("PauseProbeForTest").Base<Behaviour>();

class InputTest : public ::testing::Test {
protected:
    test::Harness h{0.1};
};

constexpr auto Began = GestureState::Began;
constexpr auto Executing = GestureState::Executing;
constexpr auto Ended = GestureState::Ended;

} // namespace

TEST_F(InputTest, PointerPhasesFollowTheEventsFrameByFrame) {
    Input::PointerDown(0, {10, 20});
    h.Step();
    ASSERT_EQ(Input::PointerCount(), 1u);
    EXPECT_EQ(Input::Pointers()[0].phase, PointerPhase::Began);

    h.Step();
    EXPECT_EQ(Input::Pointers()[0].phase, PointerPhase::Stationary);

    Input::PointerMove(0, {13, 16});
    Input::PointerMove(0, {15, 18}); // several moves in a frame add up
    h.Step();
    EXPECT_EQ(Input::Pointers()[0].phase, PointerPhase::Moved);
    // From (10, 20) to (13, 16) to (15, 18): the moves (3, -4) and (2, 2) sum to (5, -2).
    EXPECT_EQ(Input::Pointers()[0].delta, Vector2(5, -2));

    Input::PointerUp(0, {15, 18});
    h.Step();
    ASSERT_EQ(Input::PointerCount(), 1u);
    EXPECT_EQ(Input::Pointers()[0].phase, PointerPhase::Ended);
    h.Step();
    EXPECT_EQ(Input::PointerCount(), 0u);
}

// Down and up inside one frame are spread over successive frames, so neither edge is lost to code
// that looks once a frame. The second tap waits its turn: frame 1 shows Began, frame 2 Ended,
// frame 3 Began again at (2, 2). Keys are spread the same way.
TEST_F(InputTest, AQuickTapIsSeenGoingDownThenUp) {
    Input::PointerDown(3, {1, 1});
    Input::PointerUp(3, {1, 1});
    Input::PointerDown(3, {2, 2}); // a second tap in the same frame
    h.Step();
    ASSERT_NE(Input::FindPointer(3), nullptr);
    EXPECT_EQ(Input::FindPointer(3)->phase, PointerPhase::Began);
    h.Step();
    EXPECT_EQ(Input::FindPointer(3)->phase, PointerPhase::Ended);
    h.Step();
    ASSERT_NE(Input::FindPointer(3), nullptr);
    EXPECT_EQ(Input::FindPointer(3)->phase, PointerPhase::Began);
    EXPECT_EQ(Input::FindPointer(3)->position, Vector2(2, 2));

    Input::KeyDown(Key::Space);
    Input::KeyUp(Key::Space);
    h.Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    h.Step();
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    h.Step();
    EXPECT_FALSE(Input::GetKeyUp(Key::Space));
}

// The still frame leaves no entry, and the release at the last position ends the pan with a zero
// delta.
TEST_F(InputTest, PanReportsPhasesAndDeltasSinceTheLastUpdate) {
    Recorded r;
    Input::PointerDown(0, {100, 100});
    h.Step(); // down: possible, nothing raised
    Input::PointerMove(0, {104, 97});
    h.Step(); // first movement begins it (threshold 0)
    h.Step(); // no movement, no update
    Input::PointerMove(0, {110, 97});
    h.Step();
    Input::PointerMove(0, {110, 107});
    h.Step();
    Input::PointerUp(0, {110, 107});
    h.Step();
    EXPECT_EQ(r.seen, (std::vector<Seen>{
                          {Began, {4, -3}}, {Executing, {6, 0}}, {Executing, {0, 10}}, {Ended, {0, 0}}}));

    // A touch that never moves is no pan.
    r.seen.clear();
    Input::PointerDown(0, {5, 5});
    h.Step();
    Input::PointerUp(0, {5, 5});
    h.Step(2);
    EXPECT_TRUE(r.seen.empty());
    EXPECT_EQ(r.pan.State(), GestureState::Idle);
}

TEST_F(InputTest, PanWaitsForItsStartThreshold) {
    Recorded r(20.0f);
    Input::PointerDown(0, {0, 0});
    h.Step();
    Input::PointerMove(0, {12, 0});
    h.Step();
    EXPECT_TRUE(r.seen.empty());
    Input::PointerMove(0, {12, 16}); // 20 from the start: not beyond it yet
    h.Step();
    EXPECT_TRUE(r.seen.empty());
    // The distance from the start has to exceed the threshold: (12, 16) is exactly 20 away, (13,
    // 16) about 20.6. The pan then begins with the movement of that frame, (1, 0), not with the
    // whole way from the start.
    Input::PointerMove(0, {13, 16});
    h.Step();
    ASSERT_EQ(r.seen.size(), 1u);
    EXPECT_EQ(r.seen[0], (Seen{Began, {1, 0}}));
}

// A pointer that joins at (500, 500) would pull the centroid from (10, 0) to (255, 250), yet that
// frame reports nothing. Later one pointer moves 20 while the other rests, so the delta is (20 +
// 0) / 2 = 10. When one pointer leaves, the pan does not end but goes on with the one that is
// left.
TEST_F(InputTest, PanFollowsTheCentroidWithoutJumpsWhenPointersJoinOrLeave) {
    Recorded r;
    Input::PointerDown(0, {0, 0});
    h.Step();
    Input::PointerMove(0, {10, 0});
    h.Step();
    Input::PointerDown(1, {500, 500}); // joins far away
    h.Step();
    Input::PointerMove(0, {20, 0});
    Input::PointerMove(1, {510, 0 + 500});
    h.Step();
    Input::PointerMove(1, {530, 500}); // one moves, one rests: the centroid moves half
    h.Step();
    Input::PointerUp(1, {530, 500}); // leaving moves nothing
    h.Step();
    Input::PointerMove(0, {20, 5});
    h.Step();
    EXPECT_EQ(r.seen,
              (std::vector<Seen>{
                  {Began, {10, 0}}, {Executing, {10, 0}}, {Executing, {10, 0}}, {Executing, {0, 5}}}));
    EXPECT_EQ(r.pan.PointerCount(), 1);
    EXPECT_EQ(r.pan.ScreenPosition(), Vector2(20, 5));
}

TEST_F(InputTest, RecognisersLeaveTheSystemWithTheirOwner) {
    GameObject* go = GameObject::Create("player");
    auto* owner = go->AddComponent<PanOwner>();
    h.Step();
    ASSERT_EQ(Gestures::Count(), 1u);
    Input::PointerDown(0, {0, 0});
    h.Step();
    Input::PointerMove(0, {5, 0});
    h.Step();
    EXPECT_EQ(owner->updates, 1);

    Object::Destroy(go);
    h.Step();
    EXPECT_EQ(Gestures::Count(), 0u);
    Input::PointerMove(0, {9, 0}); // nothing is left to call
    h.Step();

    // Registered with an owner but kept alive elsewhere: dropped with the owner all the same.
    PanGesture kept;
    GameObject* other = GameObject::Create("other");
    int calls = 0;
    kept.StateUpdated.Subscribe([&](PanGesture&) { ++calls; });
    Gestures::Add(&kept, other);
    Object::Destroy(other);
    h.Step();
    Input::PointerMove(0, {20, 0});
    h.Step();
    EXPECT_FALSE(Gestures::Contains(&kept));
    EXPECT_EQ(calls, 0);
}

TEST_F(InputTest, WindowEventsPauseResumeAndQuit) {
    auto* probe = GameObject::Create("probe")->AddComponent<PauseProbe>();
    h.Step();
    WindowLifecycle window;
    window.Apply(WindowEvent::FocusGained); // already focused at start-up: no resume
    EXPECT_TRUE(probe->pauses.empty());

    struct Row {
        WindowEvent event;
        bool paused;
    };
    // Each row is applied on top of the rows before it. Gaining focus while minimised does not
    // resume; Restored does.
    const Row rows[] = {
        // The focus alone leaves the game running; only leaving the screen pauses it.
        {WindowEvent::FocusLost, false}, {WindowEvent::Minimized, true},    {WindowEvent::FocusGained, true},
        {WindowEvent::Restored, false},  {WindowEvent::Minimized, true},    {WindowEvent::Restored, false},
        {WindowEvent::FocusLost, false}, {WindowEvent::FocusGained, false},
    };
    for (const Row& row : rows) {
        window.Apply(row.event);
        EXPECT_EQ(Runtime::IsPaused(), row.paused) << static_cast<int>(row.event);
    }
    // Eight events make four changes, and the probe hears only of the changes.
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false, true, false}));

    EXPECT_FALSE(Runtime::QuitRequested());
    window.Apply(WindowEvent::CloseRequested);
    EXPECT_TRUE(Runtime::QuitRequested());
}

// The move sent during the pause is dropped and the paused steps run no frame. At the resume the
// held pointer shows up as Canceled and the pan closes with a zero delta, so the jump to x 50
// never reaches the listener.
TEST_F(InputTest, APanHeldThroughAPauseEndsAtTheResume) {
    Recorded r;
    Input::PointerDown(0, {0, 0});
    h.Step();
    Input::PointerMove(0, {3, 0});
    h.Step();
    h.Pause();
    Input::PointerMove(0, {50, 0}); // never delivered
    h.Step(3);
    h.Resume();
    h.Step();
    EXPECT_EQ(r.seen, (std::vector<Seen>{{Began, {3, 0}}, {Ended, {0, 0}}}));
    ASSERT_EQ(Input::PointerCount(), 1u);
    EXPECT_EQ(Input::Pointers()[0].phase, PointerPhase::Canceled);
}
