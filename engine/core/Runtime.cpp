/*
 * Drives object lifecycles and the frame loop from one shared State. Waking runs Awake, then
 * RefreshEnabled puts behaviours that want frame calls on the live list and queues their first
 * Start, which RunStarts delivers just before Update. Deferred destruction and scene changes asked
 * for inside a frame collect in State and are carried out at its end. Callbacks may destroy what
 * is being walked, so the wake, start and teardown steps go through Ref handles and look again
 * after each call.
 */
#include "engine/core/Runtime.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <deque>

namespace engine {

namespace {

struct HookEntry {
    int id;
    FramePhase phase;
    Runtime::Hook hook;
    bool removed = false;
};

struct DelayedDestroy {
    Ref<Object> target;
    double due;
};

struct State {
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    std::unique_ptr<Scene> pendingScene;
    SystemClock systemClock;
    IClock* clock = nullptr;
    double lastNow = 0.0;
    double startNow = 0.0;
    bool clockStarted = false;
    // Enabled behaviours that take frame calls. A disabled one leaves a null behind, counted in
    // liveHoles; _liveIndex in each behaviour is its slot here.
    std::vector<Behaviour*> live;
    size_t liveHoles = 0;
    std::vector<Ref<Behaviour>> pendingStarts;
    std::vector<Ref<Object>> destroyQueue;
    std::vector<DelayedDestroy> delayed;
    // A deque keeps a running hook in place while it adds hooks; removals wait until no
    // hook runs.
    std::deque<HookEntry> hooks;
    int hookDepth = 0;
    bool hooksRemoved = false;
    int nextHook = 0;
};

State& S() {
    static State s;
    return s;
}

// Goes by index and rereads the size, so a callback may enable or disable behaviours meanwhile.
// One enabled during the pass lands at the end and is still reached; callers test _started to pass
// over those whose Start has not run.
template <class F>
void ForEachLive(F&& f) {
    auto& live = S().live;
    for (size_t i = 0; i < live.size(); ++i) {
        Behaviour* b = live[i];
        if (b) f(b);
    }
}

} // namespace

IClock& Runtime::Clock() { return S().clock ? *S().clock : S().systemClock; }

void Runtime::SetClock(IClock* clock) {
    S().clock = clock;
    // Both marks restart from the new clock; otherwise the next delta would be the difference
    // between two unrelated clocks.
    S().lastNow = S().startNow = Clock().Now();
    S().clockStarted = true;
}

Scene& Runtime::ActiveScene() {
    if (!S().active) S().active = std::make_unique<Scene>("Untitled");
    return *S().active;
}

Scene& Runtime::PersistentScene() {
    if (!S().persistent) S().persistent = std::make_unique<Scene>("Persistent");
    return *S().persistent;
}

int Runtime::AddHook(FramePhase phase, Hook hook) {
    int id = ++S().nextHook;
    S().hooks.push_back({id, phase, std::move(hook)});
    return id;
}

void Runtime::RemoveHook(int id) {
    State& s = S();
    if (s.hookDepth == 0) {
        std::erase_if(s.hooks, [id](const HookEntry& h) { return h.id == id; });
        return;
    }
    for (HookEntry& h : s.hooks)
        if (h.id == id) {
            h.removed = true;
            s.hooksRemoved = true;
        }
}

void Runtime::RunHooks(FramePhase phase) {
    // A hook may add or remove hooks: those it adds run from the next pass on, those it
    // removes no more. Nothing is copied, so a frame allocates nothing here.
    State& s = S();
    const size_t count = s.hooks.size();
    // Counts nested passes, since a hook may itself lead to RunHooks. Only the outermost pass
    // erases, when no entry is in use.
    ++s.hookDepth;
    for (size_t i = 0; i < count; ++i) {
        HookEntry& h = s.hooks[i];
        if (h.phase == phase && !h.removed) h.hook();
    }
    if (--s.hookDepth == 0 && s.hooksRemoved) {
        std::erase_if(s.hooks, [](const HookEntry& h) { return h.removed; });
        s.hooksRemoved = false;
    }
}

void Runtime::Reset() {
    State& s = S();
    // Frame, SetPaused and Quit also return at once while this is set.
    _quitting = true; // nothing below may schedule more work
    Scheduler::Clear();
    s.pendingScene.reset();
    s.active.reset();
    s.persistent.reset();
    s.live.clear();
    s.liveHoles = 0;
    s.pendingStarts.clear();
    s.destroyQueue.clear();
    s.delayed.clear();
    Time::Reset();
    s.lastNow = s.startNow = Clock().Now();
    s.clockStarted = true;
    _quitting = false;
    _quitRequested = false;
    _paused = false;
    _inFrame = false;
    _buildDepth = 0;
    // Installed hooks outlive the reset. These run last, so they meet cleared state and may create
    // objects again.
    RunHooks(FramePhase::Reset);
}

// Lists parents before children. With onlyActive, an inactive object cuts off its whole subtree;
// only _activeSelf is tested, so the caller must have checked the ancestors of `root`.
void Runtime::CollectComponents(GameObject* root, std::vector<Component*>& out, bool onlyActive) {
    if (onlyActive && !root->_activeSelf) return;
    for (auto& c : root->_components) out.push_back(c.get());
    for (auto& child : root->_children) CollectComponents(child.get(), out, onlyActive);
}

void Runtime::WakeBatch(GameObject* root) { WakeBatch(std::vector<GameObject*>{root}); }

void Runtime::WakeBatch(const std::vector<GameObject*>& roots) {
    std::vector<Component*> found;
    for (GameObject* r : roots)
        if (r && r->ActiveInHierarchy() && !r->_building) CollectComponents(r, found, true);
    std::vector<Ref<Component>> batch;
    batch.reserve(found.size());
    for (Component* c : found) {
        // A plain component that is awake has nothing left to do. An awake behaviour stays in,
        // because its enabled state may have to change with the hierarchy.
        if (c->_awake && !dynamic_cast<Behaviour*>(c)) continue;
        batch.emplace_back(c);
    }
    // Sorting comes before the first callback, while every Ref still has its target, so the
    // comparison needs no null check.
    std::stable_sort(batch.begin(), batch.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
        return a->_creationOrder < b->_creationOrder;
    });
    for (auto& ref : batch) {
        Component* c = ref.Get();
        if (!c || c->_destroying || c->_gameObject->IsDestroyPending()) continue;
        if (!c->_gameObject->ActiveInHierarchy()) continue;
        if (!c->_awake) {
            // Set before the call, so a nested wake started from Awake does not run it a second
            // time.
            c->_awake = true;
            c->Awake();
            // Destroying the object (or this component) inside the creation step stops
            // the rest of its steps.
            c = ref.Get();
            if (!c || c->_destroyPending || c->_gameObject->IsDestroyPending()) continue;
        }
        if (auto* b = dynamic_cast<Behaviour*>(c)) RefreshEnabled(b);
    }
}

void Runtime::WakeOne(Component* c) {
    if (c->_awake) return;
    Ref<Component> ref(c);
    c->_awake = true;
    c->Awake();
    if (!ref || c->_destroyPending || c->_gameObject->IsDestroyPending()) return;
    if (auto* b = dynamic_cast<Behaviour*>(c)) RefreshEnabled(b);
}

// Brings _on in line with all the conditions for being enabled and acts only on a change, so
// OnEnable and OnDisable alternate. Destruction relies on this too: it sets _destroying first, and
// the call here then turns the behaviour off.
void Runtime::RefreshEnabled(Behaviour* b) {
    GameObject* go = b->_gameObject;
    bool want = b->_enabled && b->_awake && !b->_destroying && !go->_building && go->ActiveInHierarchy();
    if (want == b->_on) return;
    State& s = S();
    if (want) {
        // All bookkeeping is finished before OnEnable, which may call back in here or destroy the
        // behaviour; nothing touches it afterwards.
        b->_on = true;
        if (b->_frameCalls) {
            b->_liveIndex = static_cast<int>(s.live.size());
            s.live.push_back(b);
        }
        // Keeps Start to a single run: toggling a behaviour before its Start adds no second queue
        // entry.
        if (!b->_started && !b->_startQueued) {
            b->_startQueued = true;
            s.pendingStarts.emplace_back(b);
        }
        b->OnEnable();
    } else {
        b->_on = false;
        if (b->_liveIndex >= 0 && b->_liveIndex < static_cast<int>(s.live.size()) && s.live[b->_liveIndex] == b) {
            // The slot is nulled, not erased, because ForEachLive may be walking the list; erasing
            // would shift its neighbours. Frame closes the gaps later.
            s.live[b->_liveIndex] = nullptr;
            ++s.liveHoles;
        }
        b->_liveIndex = -1;
        b->OnDisable();
    }
}

void Runtime::OnHierarchyActivated(GameObject* object) { WakeBatch(object); }

// Collects inactive branches as well. For behaviours that were already off RefreshEnabled does
// nothing, so only those that were on get OnDisable.
void Runtime::OnHierarchyDeactivated(GameObject* object) {
    std::vector<Component*> found;
    CollectComponents(object, found, false);
    std::vector<Ref<Component>> refs(found.begin(), found.end());
    for (auto& ref : refs) {
        Component* c = ref.Get();
        if (!c) continue;
        Scheduler::StopRoutines(c);
        if (auto* b = dynamic_cast<Behaviour*>(c)) RefreshEnabled(b);
    }
}

void Runtime::BeginBuild() { ++_buildDepth; }

// Only the outermost call acts: with two builds open, the first EndBuild lowers the depth to 1 and
// returns, ignoring its roots. Those objects are woken here only if they hang below the outermost
// roots.
void Runtime::EndBuild(const std::vector<GameObject*>& roots) {
    if (_buildDepth > 0) --_buildDepth;
    if (_buildDepth > 0) return;
    std::vector<GameObject*> stack(roots.begin(), roots.end());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o) continue;
        // The whole tree is cleared before anything wakes, since both WakeBatch and RefreshEnabled
        // pass over objects that are still building.
        o->_building = false;
        for (auto& c : o->_children) stack.push_back(c.get());
    }
    WakeBatch(roots);
}

void Runtime::RunStarts() {
    State& s = S();
    // A Start may enable further behaviours. They gather in the emptied queue and are taken in the
    // next round, so they still start in this frame before Update.
    while (!s.pendingStarts.empty()) {
        auto batch = std::move(s.pendingStarts);
        s.pendingStarts.clear();
        std::stable_sort(batch.begin(), batch.end(), [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
            // Targets may have died since they were queued; these sort as 0 and are skipped below.
            int oa = a ? a->CreationOrder() : 0, ob = b ? b->CreationOrder() : 0;
            return oa < ob;
        });
        for (auto& ref : batch) {
            Behaviour* b = ref.Get();
            if (!b) continue;
            // Cleared even when the behaviour is off, so that enabling it later can queue its
            // Start again.
            b->_startQueued = false;
            if (!b->_on || b->_started) continue;
            b->_started = true;
            b->Start();
        }
    }
}

void Runtime::Frame() {
    State& s = S();
    if (_quitting) return;
    if (!s.clockStarted) SetClock(s.clock);
    _inFrame = true;

    // Events and queued work run while paused too, which leaves them a way to lift the pause.
    RunHooks(FramePhase::Events);
    MainThreadQueue::Drain();
    if (_paused || _quitting) {
        _inFrame = false;
        return;
    }

    double now = Clock().Now();
    // A clock that steps backwards gives a delta of 0, not a negative one.
    double unscaled = std::max(0.0, now - s.lastNow);
    s.lastNow = now;
    Time::_unscaledDelta = static_cast<float>(unscaled);
    Time::_realTime = now - s.startNow;
    // The cap applies before the time scale, and to game time only. With a cap of 0.1, a 2 s stall
    // at scale 0.5 moves game time by 0.05 while the unscaled delta stays 2.
    float delta = std::min(static_cast<float>(unscaled), Time::MaximumDeltaTime()) * Time::_timeScale;
    Time::_delta = delta;
    Time::_gameTime += delta;
    ++Time::_frameCount;

    // Fixed steps catch up with game time; none run while the time scale is 0.
    const double fixed = Time::FixedDeltaTime();
    int steps = 0;
    // With a step of 0.02, fixed time 1.00 and game time 1.05, steps run at 1.02 and 1.04 and the
    // remaining 0.01 carries over. The small tolerance keeps rounding from delaying a step that is
    // exactly due.
    while (Time::_fixedTime + fixed <= Time::_gameTime + 1e-9) {
        // At most 20 steps run in a frame; the rest of the backlog is dropped, so slow steps
        // cannot pile up ever more work.
        if (++steps > 20) {
            Time::_fixedTime = Time::_gameTime;
            break;
        }
        Time::_fixedTime += fixed;
        Time::_inFixedStep = true;
        ForEachLive([](Behaviour* b) {
            if (b->_started) b->FixedUpdate();
        });
        RunHooks(FramePhase::PhysicsStep);
        Time::_inFixedStep = false;
    }

    RunStarts();
    ForEachLive([](Behaviour* b) {
        if (b->_started) b->Update();
    });
    Scheduler::TickInvokes();
    // Comes before ProcessDestroys, so an object whose delay has run out is gone by the end of
    // this same frame.
    ProcessDelayedDestroys();
    Scheduler::TickRoutines();
    RunHooks(FramePhase::Tweens);
    RunHooks(FramePhase::Animators);
    ForEachLive([](Behaviour* b) {
        if (b->_started) b->LateUpdate();
    });
    RunHooks(FramePhase::Constraints);
    RunHooks(FramePhase::Render);
    Scheduler::TickEndOfFrame();
    RunHooks(FramePhase::EndOfFrame);
    ProcessDestroys();
    ApplySceneChange();

    // Compacts once more than a quarter of the slots are null: with 10 slots, at the third hole.
    // The frame's passes are over by now, and each _liveIndex is rewritten because RefreshEnabled
    // finds its slot by it.
    if (s.liveHoles > s.live.size() / 4) {
        std::erase(s.live, nullptr);
        for (size_t i = 0; i < s.live.size(); ++i) s.live[i]->_liveIndex = static_cast<int>(i);
        s.liveHoles = 0;
    }
    _inFrame = false;
}

size_t Runtime::LiveBehaviourCount() { return S().live.size() - S().liveHoles; }

void Runtime::DestroyDeferred(Object* object, float delay) {
    if (!object) return;
    State& s = S();
    // A delayed request leaves the target unmarked, so it can still be destroyed sooner; its entry
    // is then dropped. An immediate request sets _destroyPending, which makes repeats do nothing.
    if (delay > 0.0f) {
        s.delayed.push_back({Ref<Object>(object), Time::GameTimeD() + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->_destroyPending || go->_destroying) return;
        go->_destroyPending = true;
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("[Runtime] a Transform cannot be destroyed on its own; destroy its object");
            return;
        }
        if (c->_destroyPending || c->_destroying) return;
        c->_destroyPending = true;
    }
    s.destroyQueue.emplace_back(object);
}

void Runtime::ProcessDelayedDestroys() {
    State& s = S();
    double now = Time::GameTimeD();
    std::vector<Ref<Object>> due;
    std::erase_if(s.delayed, [&](const DelayedDestroy& d) {
        if (!d.target) return true;
        if (d.due > now) return false;
        due.push_back(d.target);
        return true;
    });
    // This only moves the targets to the destroy queue; they stay alive until ProcessDestroys.
    for (auto& r : due) DestroyDeferred(r.Get(), 0.0f);
}

void Runtime::ProcessDestroys() {
    State& s = S();
    // Destruction steps may destroy more; those go in this same pass.
    for (size_t i = 0; i < s.destroyQueue.size(); ++i) {
        Ref<Object> r = s.destroyQueue[i];
        if (Object* o = r.Get()) DestroyNow(o);
    }
    s.destroyQueue.clear();
}

void Runtime::DestroyNow(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object))
        DestroyObjectNow(go);
    else if (auto* c = dynamic_cast<Component*>(object))
        DestroyComponentNow(c);
}

void Runtime::DestroyComponentNow(Component* c) {
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("[Runtime] a Transform cannot be destroyed on its own; destroy its object");
        return;
    }
    if (c->_destroying) return;
    // Must precede RefreshEnabled, which then sees the behaviour as unwanted and calls OnDisable
    // ahead of OnDestroy.
    c->_destroying = true;
    Ref<Component> ref(c);
    if (auto* b = dynamic_cast<Behaviour*>(c)) RefreshEnabled(b);
    Scheduler::StopRoutines(c);
    Scheduler::CancelInvokes(c, nullptr);
    if (ref && c->_awake) c->OnDestroy();
    if (!ref) return;
    auto& list = c->_gameObject->_components;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == c) {
            // Ownership is taken out before the erase, so the component lives until the list and
            // the structure count are up to date, and its destructor runs last.
            auto owned = std::move(list[i]);
            list.erase(list.begin() + static_cast<long>(i));
            ++c->_gameObject->_structure;
            GameObject::Revise();
            break;
        }
    }
}

void Runtime::DestroyObjectNow(GameObject* object) {
    if (object->_destroying) return;
    // Children first: collect the subtree in post-order and mark it, so nested destroy
    // calls on it are ignored.
    std::vector<Ref<GameObject>> order;
    auto visit = [&](auto&& self, GameObject* o) -> void {
        // Marks go on from the top down, the order is filled from the bottom up: for A holding B
        // holding C it is C, B, A.
        o->_destroying = true;
        for (auto& child : o->_children) self(self, child.get());
        order.emplace_back(o);
    };
    visit(visit, object);

    for (auto& ref : order) {
        GameObject* o = ref.Get();
        if (!o) continue;
        std::vector<Ref<Component>> comps;
        for (auto& c : o->_components) comps.emplace_back(c.get());
        for (auto& cref : comps) {
            Component* c = cref.Get();
            if (!c || c->_destroying) continue;
            c->_destroying = true;
            if (auto* b = dynamic_cast<Behaviour*>(c)) RefreshEnabled(b);
            Scheduler::StopRoutines(c);
            Scheduler::CancelInvokes(c, nullptr);
            // A component that never woke gets no OnDestroy.
            if (cref && c->_awake && !dynamic_cast<Transform*>(c)) c->OnDestroy();
        }
    }

    Ref<GameObject> self(object);
    if (!self) return;
    // Detach hands over ownership, and releasing it frees the whole subtree at once. An object
    // with neither parent nor scene is not freed here.
    if (object->_parent || object->_scene) {
        auto owned = object->Detach();
        owned.reset();
    }
}

void Runtime::ReplaceScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    if (_inFrame) {
        // A second request in the same frame replaces the first, whose scene is dropped without
        // ever becoming active.
        S().pendingScene = std::move(scene);
        return;
    }
    State& s = S();
    if (s.active) {
        // Roots() returns a copy, so detaching each root does not disturb the loop.
        for (GameObject* root : s.active->Roots()) DestroyObjectNow(root);
    }
    // Made active before the wake, so an Awake that asks for ActiveScene gets the new scene.
    s.active = std::move(scene);
    for (auto& r : s.active->_roots) r->SetSceneRecursive(s.active.get());
    WakeBatch(s.active->Roots());
}

void Runtime::ApplySceneChange() {
    State& s = S();
    if (!s.pendingScene) return;
    auto scene = std::move(s.pendingScene);
    bool was = _inFrame;
    // Lowered for the call; otherwise ReplaceScene would only park the scene again.
    _inFrame = false;
    ReplaceScene(std::move(scene));
    _inFrame = was;
}

void Runtime::SetPaused(bool paused) {
    if (_paused == paused || _quitting) return;
    _paused = paused;
    std::vector<Component*> found;
    for (Scene* scene : {&PersistentScene(), &ActiveScene()})
        for (GameObject* r : scene->Roots()) CollectComponents(r, found, false);
    std::vector<Ref<Component>> refs(found.begin(), found.end());
    for (auto& ref : refs)
        if (Component* c = ref.Get(); c && c->_awake && !dynamic_cast<Transform*>(c)) c->OnApplicationPause(paused);
}

void Runtime::Quit() {
    if (_quitting) return;
    // Set first, so a Quit called from one of the callbacks returns at once.
    _quitting = true;
    std::vector<Component*> found;
    for (Scene* scene : {&PersistentScene(), &ActiveScene()})
        for (GameObject* r : scene->Roots()) CollectComponents(r, found, false);
    std::vector<Ref<Component>> refs(found.begin(), found.end());
    std::stable_sort(refs.begin(), refs.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
        return a->CreationOrder() < b->CreationOrder();
    });
    for (auto& ref : refs)
        if (Component* c = ref.Get(); c && c->_awake && !dynamic_cast<Transform*>(c)) c->OnApplicationQuit();
    for (Scene* scene : {&ActiveScene(), &PersistentScene()})
        for (GameObject* r : scene->Roots()) DestroyObjectNow(r);
    // Runs last, to drop whatever the quit and destruction steps scheduled.
    Scheduler::Clear();
}

} // namespace engine
