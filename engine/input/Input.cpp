/*
 * Turns raw pointer and key events into a state that changes once per frame. The public calls
 * append to a queue; the Runtime's event hook runs Update, which pumps the window, applies the
 * queue and passes the pointers to the gestures. An event that would hide a phase set this frame
 * goes back on the queue, with the later ones of the same pointer or key, so quick presses spread
 * over several frames. All of it sits in one shared State.
 */
#include "engine/input/Input.h"

#include "engine/core/Runtime.h"
#include "engine/input/Gestures.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace engine {

namespace {

enum class RawKind { Down, Move, Up, Cancel, KeyDown, KeyUp };

struct RawEvent {
    RawKind kind;
    int id = 0;
    Vector2 position{0.0f};
    Key key = Key::Unknown;
};

constexpr size_t KeyCount = static_cast<size_t>(Key::Count);

// The queue holds events not yet applied, including those put back for a later frame. The down and
// up flags last one applied frame, while held lasts from press to release.
struct State {
    std::vector<RawEvent> queue;
    std::vector<Pointer> pointers;
    std::array<bool, KeyCount> held{};
    std::array<bool, KeyCount> down{};
    std::array<bool, KeyCount> up{};
    std::function<void()> pump;
    std::function<void(const Input::RawInput&)> observer;
    std::function<bool()> wantsText;
    std::function<void(std::string_view)> submitText;
};

State& S() {
    static State s;
    return s;
}

// Values past the end share the last slot, so the arrays are never indexed out of range.
size_t KeyIndex(Key key) { return std::min(static_cast<size_t>(key), KeyCount - 1); }

Pointer* Find(int id) {
    for (auto& p : S().pointers)
        if (p.id == id) return &p;
    return nullptr;
}

// Applies one event; false when it must wait for the next frame so that a phase seen
// this frame is not overwritten.
bool Apply(const RawEvent& e) {
    State& s = S();
    switch (e.kind) {
    case RawKind::Down: {
        Pointer* p = Find(e.id);
        if (p && !p->IsDown()) return false; // up then down again: a new press next frame
        if (p) {
            p->position = e.position;
            // A press that moves in its first frame stays Began, with the position updated.
            if (p->phase != PointerPhase::Began) p->phase = PointerPhase::Moved;
            return true;
        }
        s.pointers.push_back({e.id, e.position, Vector2(0.0f), PointerPhase::Began});
        return true;
    }
    case RawKind::Move: {
        Pointer* p = Find(e.id);
        if (!p) return true; // hover or a pointer we never saw go down
        if (!p->IsDown()) return false;
        p->position = e.position;
        if (p->phase != PointerPhase::Began) p->phase = PointerPhase::Moved;
        return true;
    }
    case RawKind::Up: {
        Pointer* p = Find(e.id);
        if (!p) return true;
        // A release in the frame of the press waits, so Began is seen first. Down, Up, Down, Up
        // queued together take four frames: Began, Ended, Began, Ended.
        if (p->phase == PointerPhase::Began || !p->IsDown()) return false;
        p->position = e.position;
        p->phase = PointerPhase::Ended;
        return true;
    }
    // Ends all pointers that are down, whatever their id, and never has to wait.
    case RawKind::Cancel:
        for (auto& p : s.pointers)
            if (p.IsDown()) p.phase = PointerPhase::Canceled;
        return true;
    case RawKind::KeyDown: {
        size_t k = KeyIndex(e.key);
        // A repeated key down while the key is held does not count as a new press.
        if (!s.held[k]) s.down[k] = true;
        s.held[k] = true;
        return true;
    }
    case RawKind::KeyUp: {
        size_t k = KeyIndex(e.key);
        if (s.down[k]) return false; // pressed this frame: let it be seen held once
        // A release without a press, such as one after Clear, sets no up flag.
        if (s.held[k]) s.up[k] = true;
        s.held[k] = false;
        return true;
    }
    }
    return true;
}

void ApplyQueue() {
    State& s = S();
    // Pointers that ended or were cancelled last frame have been seen for that frame and go now,
    // which lets a waiting press with the same id begin.
    std::erase_if(s.pointers, [](const Pointer& p) { return !p.IsDown(); });
    std::vector<Vector2> start;
    start.reserve(s.pointers.size());
    for (auto& p : s.pointers) {
        // The default for a pointer that gets no event this frame; its position is noted for the
        // delta below.
        p.phase = PointerPhase::Stationary;
        start.push_back(p.position);
    }
    s.down.fill(false);
    s.up.fill(false);

    // Taken out whole so that events which must wait can be pushed back onto the empty queue in
    // their order.
    auto queue = std::move(s.queue);
    s.queue.clear();
    // Once one event of a pointer (or key) waits, the later ones wait with it.
    std::unordered_set<int> waitingPointers;
    std::unordered_set<size_t> waitingKeys;
    bool waitingCancel = false;
    for (auto& e : queue) {
        bool isKey = e.kind == RawKind::KeyDown || e.kind == RawKind::KeyUp;
        // Keys and pointers wait separately, so a delayed release of one finger does not hold up
        // another finger or a key.
        bool waits = isKey ? waitingKeys.contains(KeyIndex(e.key))
                           : (waitingCancel || (e.kind != RawKind::Cancel && waitingPointers.contains(e.id)));
        if (waits || !Apply(e)) {
            s.queue.push_back(e);
            if (isKey)
                waitingKeys.insert(KeyIndex(e.key));
            else if (e.kind == RawKind::Cancel)
                waitingCancel = true;
            else
                waitingPointers.insert(e.id);
        }
    }
    for (size_t i = 0; i < s.pointers.size(); ++i) {
        Pointer& p = s.pointers[i];
        // New pointers are appended and none is erased while events apply, so the first entries
        // still match their start positions. A pointer that began this frame has delta 0, even if
        // it also moved.
        p.delta = i < start.size() ? p.position - start[i] : Vector2(0.0f);
        // Moves that cancel out, such as 5 right and 5 left in one frame, count as no movement.
        if (p.phase == PointerPhase::Moved && p.delta == Vector2(0.0f)) p.phase = PointerPhase::Stationary;
    }
}

// Runs at static initialisation, tying Update to the event phase and Clear to the runtime's reset.
const auto hooks = [] {
    Runtime::AddHook(FramePhase::Events, [] { Input::Update(); });
    Runtime::AddHook(FramePhase::Reset, [] { Input::Clear(); });
    return 0;
}();

} // namespace

namespace {

// The observer hears of the event at once, before it is applied, and also of events that Update
// later drops during a pause.
void Queue(RawKind kind, Input::RawInput::Kind seen, int id, Vector2 position, Key key) {
    State& s = S();
    s.queue.push_back({kind, id, position, key});
    if (s.observer) s.observer({seen, id, position, key});
}

} // namespace

using Seen = Input::RawInput::Kind;

void Input::PointerDown(int id, Vector2 position) {
    Queue(RawKind::Down, Seen::PointerDown, id, position, {});
}
void Input::PointerMove(int id, Vector2 position) {
    Queue(RawKind::Move, Seen::PointerMove, id, position, {});
}
void Input::PointerUp(int id, Vector2 position) { Queue(RawKind::Up, Seen::PointerUp, id, position, {}); }
void Input::CancelPointers() { Queue(RawKind::Cancel, Seen::Cancel, 0, Vector2(0.0f), {}); }
void Input::KeyDown(Key key) { Queue(RawKind::KeyDown, Seen::KeyDown, 0, Vector2(0.0f), key); }
void Input::KeyUp(Key key) { Queue(RawKind::KeyUp, Seen::KeyUp, 0, Vector2(0.0f), key); }

void Input::SetObserver(std::function<void(const RawInput&)> observer) { S().observer = std::move(observer); }

const std::vector<Pointer>& Input::Pointers() { return S().pointers; }

// Points into the pointer list, so it must not be kept past the next Update or Clear. Null when
// the id is not present.
const Pointer* Input::FindPointer(int id) { return Find(id); }

bool Input::GetKey(Key key) { return S().held[KeyIndex(key)]; }
bool Input::GetKeyDown(Key key) { return S().down[KeyIndex(key)]; }
bool Input::GetKeyUp(Key key) { return S().up[KeyIndex(key)]; }

void Input::SetEventPump(std::function<void()> pump) { S().pump = std::move(pump); }

void Input::SetTextTarget(std::function<bool()> wantsText, std::function<void(std::string_view)> submit) {
    S().wantsText = std::move(wantsText);
    S().submitText = std::move(submit);
}

// False when no text target is set.
bool Input::WantsText() { return S().wantsText && S().wantsText(); }

void Input::SubmitText(std::string_view utf8) {
    if (S().submitText) S().submitText(utf8);
}

void Input::Update() {
    State& s = S();
    // Pumped even while paused, so the window keeps handling its events.
    if (s.pump) s.pump();
    if (Runtime::IsPaused()) {
        // Nothing reaches the game while paused; a held finger is cancelled at the resume.
        std::erase_if(
            s.queue, [](const RawEvent& e) { return e.kind != RawKind::KeyUp && e.kind != RawKind::Cancel; });
        bool anyDown = std::any_of(s.pointers.begin(), s.pointers.end(), [](auto& p) { return p.IsDown(); });
        bool queued =
            std::any_of(s.queue.begin(), s.queue.end(), [](auto& e) { return e.kind == RawKind::Cancel; });
        // Queued once however long the pause lasts, since the next paused frame finds it in the
        // queue.
        if (anyDown && !queued) s.queue.push_back({RawKind::Cancel});
        // Leaves before the queue is applied, so pointers and key flags keep their last state
        // until the resume.
        return;
    }
    ApplyQueue();
    Gestures::Update(s.pointers);
}

// The pump, observer and text functions are left in place, so they need not be set again after a
// runtime reset.
void Input::Clear() {
    State& s = S();
    s.queue.clear();
    s.pointers.clear();
    s.held.fill(false);
    s.down.fill(false);
    s.up.fill(false);
}

} // namespace engine
