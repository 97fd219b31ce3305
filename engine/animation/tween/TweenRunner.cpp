/*
 * Keeps tweens in a slot table and steps those on the running list, which holds slot indices. A
 * TweenId pairs a slot with a generation, so Find can tell a reused slot from the one a handle was
 * made for. Add fills a slot and queues it; Adopt passes ownership to a sequence but leaves the
 * slot filled, so the handle still resolves. Killing sets a flag, and the sweep at the end of Step
 * takes flagged tweens off the list and releases their slots.
 */
#include "engine/animation/tween/TweenRunner.h"

#include "engine/animation/tween/TweenCore.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

struct Slot {
    std::unique_ptr<TweenCore> owned; // null for a tween that a sequence owns
    TweenCore* tween = nullptr;
    uint32_t generation = 0;
};

struct State {
    std::vector<Slot> slots{1}; // slot 0 stays empty: index 0 is the null handle
    std::vector<uint32_t> free;
    std::vector<uint32_t> running;
    uint32_t nextGeneration = 0; // never reset, so a handle from before a reset stays dead
    bool hooked = false;
};

State& S() {
    static State s;
    return s;
}

void InstallHooks() {
    if (S().hooked) return;
    S().hooked = true;
    Runtime::AddHook(FramePhase::Tweens, &TweenRunner::Step);
    Runtime::AddHook(FramePhase::Reset, &TweenRunner::Clear);
}

uint32_t Claim(TweenCore* tween) {
    State& s = S();
    uint32_t index;
    if (!s.free.empty()) {
        index = s.free.back();
        s.free.pop_back();
    } else {
        index = static_cast<uint32_t>(s.slots.size());
        s.slots.emplace_back();
    }
    s.slots[index].tween = tween;
    // The count is shared by all slots: if slot 3 is released at generation 7 and claimed again,
    // it gets 8 or more, and the old handle {3, 7} finds nothing. Counting starts at 1, as 0 marks
    // an empty slot.
    s.slots[index].generation = ++s.nextGeneration;
    tween->id = {index, s.slots[index].generation};
    return index;
}

void Release(TweenCore& tween) {
    // Children go first, while the sequence that owns them still exists.
    tween.ForEachChild([](TweenCore& child) {
        if (child.id.generation != 0) Release(child); // callbacks of a sequence have no slot
    });
    Slot& slot = S().slots[tween.id.slot];
    slot.tween = nullptr;
    slot.generation = 0;
    S().free.push_back(tween.id.slot);
    slot.owned.reset(); // last: it may own `tween`
}

bool Targets(const TweenCore& tween, const Object* target) {
    // Killed tweens stay listed until the sweep; without the `killed` test a second Kill in the
    // same frame would count them again.
    return target && !tween.killed && tween.target.WasSet() && tween.target.Id() == target->Id();
}

} // namespace

TweenId TweenRunner::Add(std::unique_ptr<TweenCore> tween) {
    InstallHooks();
    tween->bornFrame = Time::FrameCount();
    tween->birth = tween->realTime ? Time::RealTimeD() : Time::GameTimeD();
    uint32_t index = Claim(tween.get());
    S().slots[index].owned = std::move(tween);
    S().running.push_back(index);
    return S().slots[index].tween->id;
}

TweenCore* TweenRunner::Find(TweenId id) {
    State& s = S();
    if (id.generation == 0 || id.slot >= s.slots.size()) return nullptr;
    Slot& slot = s.slots[id.slot];
    if (slot.generation != id.generation || !slot.tween || slot.tween->killed) return nullptr;
    return slot.tween;
}

std::unique_ptr<TweenCore> TweenRunner::Adopt(TweenId id) {
    TweenCore* tween = Find(id);
    if (!tween || tween->nested || tween->Started()) return nullptr;
    State& s = S();
    auto it = std::find(s.running.rbegin(), s.running.rend(), id.slot);
    // A reverse iterator's base() is one element further on, so next() is needed to erase the
    // element that was found.
    if (it != s.running.rend()) s.running.erase(std::next(it).base());
    return std::move(s.slots[id.slot].owned);
}

int TweenRunner::Kill(const Object* target, bool complete) {
    State& s = S();
    int count = 0;
    size_t n = s.running.size();
    // Complete can run callbacks that add tweens and reallocate both vectors, hence the count
    // fixed beforehand and the fresh lookup by index in each round.
    for (size_t i = 0; i < n; ++i) {
        TweenCore* tween = s.slots[s.running[i]].tween;
        if (!Targets(*tween, target)) continue;
        if (complete && !tween->TargetLost()) tween->Complete();
        tween->killed = true;
        ++count;
    }
    return count;
}

int TweenRunner::Complete(const Object* target) { return Kill(target, true); }

bool TweenRunner::IsTweening(const Object* target) {
    State& s = S();
    return std::any_of(s.running.begin(), s.running.end(),
                       [target](uint32_t i) { return Targets(*S().slots[i].tween, target); });
}

void TweenRunner::KillAll() {
    for (uint32_t i : S().running)
        S().slots[i].tween->killed = true;
}

size_t TweenRunner::RunningCount() {
    State& s = S();
    return static_cast<size_t>(std::count_if(s.running.begin(), s.running.end(),
                                             [](uint32_t i) { return !S().slots[i].tween->killed; }));
}

void TweenRunner::Step() {
    State& s = S();
    const double game = Time::GameTimeD();
    const double real = Time::RealTimeD();
    const uint64_t frame = Time::FrameCount();
    // Tweens made by callbacks during this pass wait for the next frame.
    const size_t n = s.running.size();
    for (size_t i = 0; i < n; ++i) {
        TweenCore* tween = s.slots[s.running[i]].tween;
        if (tween->killed) continue;
        // Tested before Goto, so that a tween's accessors and callbacks are not called from here
        // once its target is gone.
        if (tween->TargetLost()) {
            tween->killed = true;
            continue;
        }
        if (tween->bornFrame == frame) continue;
        if (tween->Goto((tween->realTime ? real : game) - tween->birth)) tween->killed = true;
    }
    std::vector<uint32_t> dead;
    std::erase_if(s.running, [&dead](uint32_t i) {
        if (!S().slots[i].tween->killed) return false;
        dead.push_back(i);
        return true;
    });
    // Release destroys tweens and what their callbacks captured, so it waits until erase_if has
    // finished reading the slots and moving the list.
    for (uint32_t i : dead)
        Release(*s.slots[i].tween);
}

void TweenRunner::Clear() {
    State& s = S();
    uint32_t generation = s.nextGeneration;
    bool hooked = s.hooked;
    s = State{};
    s.nextGeneration = generation;
    // Kept so that the next Add does not register the hooks a second time.
    s.hooked = hooked;
}

} // namespace engine
