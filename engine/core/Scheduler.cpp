/*
 * Runs coroutine routines and delayed method calls for components, all from one shared State.
 * StartRoutine resumes the body at once, up to its first suspension; later ticks resume routines
 * whose wait has passed, and a child that ends in a tick resumes the parent waiting on it.
 * Stopping a routine only marks its entry: Sweep then removes marked entries and destroys their
 * frames, and outside the ticks it runs only while no routine is being resumed.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace engine {

namespace {

struct RoutineEntry {
    RoutineHandle id = 0;
    Ref<Component> owner;
    ObjectId ownerId;
    Routine::Handle handle;
    RoutineHandle parent = 0;
    bool running = false;
    bool stopped = false;
};

struct InvokeEntry {
    Ref<Component> owner;
    ObjectId ownerId;
    std::string method;
    double due = 0.0;
    // Only a rate above 0 repeats; 0 runs once, just as a negative rate does.
    float rate = -1.0f;
    bool cancelled = false;
};

struct State {
    // Entries sit behind unique_ptr so that a RoutineEntry* stays valid when a resumed body starts
    // more routines and the vector grows.
    std::vector<std::unique_ptr<RoutineEntry>> routines;
    std::vector<InvokeEntry> invokes;
    RoutineHandle nextId = 0;
    RoutineHandle current = 0; // the routine being resumed, for children
};

State& S() {
    static State s;
    return s;
}

RoutineEntry* FindEntry(RoutineHandle id) {
    for (auto& e : S().routines)
        if (e->id == id) return e.get();
    return nullptr;
}

void Resume(RoutineEntry* entry);

// Ends a routine whose body finished: the parent that awaited it goes on at once.
void Finish(RoutineEntry* entry) {
    entry->stopped = true;
    if (entry->parent) {
        RoutineEntry* parent = FindEntry(entry->parent);
        if (parent && !parent->stopped && parent->handle.promise().wait == WaitKind::Child) Resume(parent);
    }
}

void Resume(RoutineEntry* entry) {
    if (entry->stopped || entry->running || !entry->owner) {
        entry->stopped = true;
        return;
    }
    // Resumes nest when a body starts another routine, so the outer id is put back afterwards.
    RoutineHandle previous = S().current;
    S().current = entry->id;
    entry->running = true;
    // Clears the wait that has just passed; None is never due, so a stale wait cannot resume the
    // body twice.
    entry->handle.promise().wait = WaitKind::None;
    entry->handle.resume();
    entry->running = false;
    S().current = previous;
    if (entry->handle.done()) Finish(entry);
}

void Sweep() {
    auto& list = S().routines;
    std::vector<Routine::Handle> dead;
    std::erase_if(list, [&](const std::unique_ptr<RoutineEntry>& e) {
        // A routine can be stopped from within its own body. Its frame must not be destroyed while
        // it runs, so the entry stays for a later sweep.
        if (!e->stopped || e->running) return false;
        dead.push_back(e->handle);
        return true;
    });
    // Destroying a frame may destroy objects that stop other routines; the entries are
    // already out of the list by then.
    for (auto h : dead) h.destroy();
}

// End-of-frame waits match only the end-of-frame pass, the timed ones only the normal pass. A
// GameTime wait with frame 10 and until 2.5 is not due in frame 10 whatever the clock says, but is
// due from frame 11 on once the clock reaches 2.499999. Child waits are never due here, as Finish
// resumes those parents.
bool Due(const Routine::promise_type& p, bool endOfFrame) {
    if (endOfFrame) return p.wait == WaitKind::EndOfFrame;
    uint64_t frame = Time::FrameCount();
    switch (p.wait) {
    // A small tolerance keeps clock rounding from costing a whole frame.
    case WaitKind::GameTime: return frame > p.frame && Time::GameTimeD() >= p.until - 1e-6;
    case WaitKind::RealTime: return frame > p.frame && Time::RealTimeD() >= p.until - 1e-6;
    case WaitKind::NextFrame: return frame > p.frame;
    default: return false;
    }
}

void Tick(bool endOfFrame) {
    auto& list = S().routines;
    // Routines started during this tick wait for their own first suspension to pass.
    size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        RoutineEntry* e = list[i].get();
        if (e->stopped || e->running) continue;
        if (!e->owner) {
            e->stopped = true;
            continue;
        }
        if (Due(e->handle.promise(), endOfFrame)) Resume(e);
    }
    Sweep();
}

} // namespace

RoutineHandle Scheduler::StartRoutine(Component* owner, Routine routine) {
    if (!owner || !routine.Valid()) return 0;
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = ++S().nextId;
    entry->owner = owner;
    entry->ownerId = owner->Id();
    entry->handle = routine.Release();
    RoutineEntry* raw = entry.get();
    S().routines.push_back(std::move(entry));
    Resume(raw);
    RoutineHandle id = raw->id;
    if (raw->stopped) {
        // Inside another routine the removal is left for later, since Tick may be walking the
        // list. The id is returned even for a finished routine; IsRunning then says false.
        if (S().current == 0) Sweep();
        return id;
    }
    return id;
}

bool Scheduler::StartChild(Routine::Handle parentHandle, Routine child) {
    RoutineEntry* parent = nullptr;
    for (auto& e : S().routines)
        if (e->handle == parentHandle) parent = e.get();
    if (!parent || !parent->owner) return false;
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = ++S().nextId;
    entry->owner = parent->owner;
    entry->ownerId = parent->ownerId;
    entry->handle = child.Release();
    entry->parent = parent->id;
    RoutineEntry* raw = entry.get();
    S().routines.push_back(std::move(entry));
    // Mark the parent as waiting before the child's first pass, so a child that ends
    // synchronously lets the parent continue without suspending.
    parentHandle.promise().wait = WaitKind::Child;
    parentHandle.promise().child = raw->id;
    Resume(raw);
    if (raw->handle.done() || raw->stopped) {
        parentHandle.promise().wait = WaitKind::None;
        return false;
    }
    return true;
}

void Scheduler::StopRoutine(RoutineHandle handle) {
    if (RoutineEntry* e = FindEntry(handle)) {
        e->stopped = true;
        // A child stops with its parent.
        for (auto& c : S().routines)
            if (c->parent == handle && !c->stopped) StopRoutine(c->id);
    }
    if (S().current == 0) Sweep();
}

void Scheduler::StopRoutines(const Component* owner) {
    if (!owner) return;
    ObjectId id = owner->Id();
    // Children carry their parent's ownerId, so this one pass marks them too.
    for (auto& e : S().routines)
        if (e->ownerId == id) e->stopped = true;
    if (S().current == 0) Sweep();
}

// A routine whose owner has died reads as not running at once, though RoutineCount still counts it
// until a tick marks it.
bool Scheduler::IsRunning(RoutineHandle handle) {
    RoutineEntry* e = FindEntry(handle);
    return e && !e->stopped && e->owner;
}

size_t Scheduler::RoutineCount() {
    size_t n = 0;
    for (auto& e : S().routines)
        if (!e->stopped) ++n;
    return n;
}

void Scheduler::AddInvoke(Component* owner, const std::string& method, float delay, float rate) {
    if (!owner) return;
    const ClassInfo* info = Registry::Of(*owner);
    if (!info || !info->FindMethod(method)) {
        Log::Error("[Invoke] " + std::string(info ? info->name : "unregistered class") + " has no method " + method);
        return;
    }
    InvokeEntry e;
    e.owner = owner;
    e.ownerId = owner->Id();
    e.method = method;
    e.due = Time::GameTimeD() + std::max(0.0f, delay);
    e.rate = rate;
    S().invokes.push_back(std::move(e));
}

void Scheduler::CancelInvokes(const Component* owner, const std::string* method) {
    if (!owner) return;
    ObjectId id = owner->Id();
    for (auto& e : S().invokes)
        if (e.ownerId == id && (!method || e.method == *method)) e.cancelled = true;
}

bool Scheduler::IsInvoking(const Component* owner, const std::string* method) {
    if (!owner) return false;
    ObjectId id = owner->Id();
    for (auto& e : S().invokes)
        if (!e.cancelled && e.ownerId == id && (!method || e.method == *method)) return true;
    return false;
}

void Scheduler::TickInvokes() {
    double now = Time::GameTimeD();
    // Calls that fall due run in the order of their due times.
    std::vector<size_t> due;
    for (size_t i = 0; i < S().invokes.size(); ++i) {
        auto& e = S().invokes[i];
        if (!e.cancelled && e.owner && e.due <= now + 1e-6) due.push_back(i);
    }
    std::stable_sort(due.begin(), due.end(),
                     [](size_t a, size_t b) { return S().invokes[a].due < S().invokes[b].due; });
    // The calls are copied out first, since a called method may add invokes and move the vector.
    // Each owner is looked up again just before its call, because an earlier call may have
    // destroyed it.
    std::vector<std::pair<Ref<Component>, std::string>> calls;
    for (size_t i : due) {
        auto& e = S().invokes[i];
        calls.emplace_back(e.owner, e.method);
        // Stepping from the due time, not from now, keeps the rhythm: due 1.0 with rate 0.5, run
        // at 1.02, is next due at 1.5. An entry gets one call per tick, so a long frame is caught
        // up over the following ticks.
        if (e.rate > 0.0f)
            e.due += e.rate;
        else
            e.cancelled = true;
    }
    for (auto& [owner, method] : calls)
        if (Component* c = owner.Get()) Registry::Call(c, method);
    std::erase_if(S().invokes, [](const InvokeEntry& e) { return e.cancelled || !e.owner; });
}

void Scheduler::TickRoutines() { Tick(false); }
void Scheduler::TickEndOfFrame() { Tick(true); }

// The list is emptied before the frames are destroyed, so code run by their destruction finds no
// entries to stop. nextId is kept, so an old handle cannot match a later routine.
void Scheduler::Clear() {
    auto& list = S().routines;
    for (auto& e : list) e->stopped = true;
    std::vector<Routine::Handle> handles;
    for (auto& e : list) handles.push_back(e->handle);
    list.clear();
    for (auto h : handles) h.destroy();
    S().invokes.clear();
    S().current = 0;
}

} // namespace engine
