#pragma once
// The lifecycle and the frame loop. One frame:
//  1. platform events and the main-thread queue
//  2. physics steps at a fixed 0.02 s of game time: FixedUpdate, then the physics hook
//  3. start steps due       4. Update       5. delayed calls, routines, tweens hook
//  6. animators hook        7. LateUpdate, constraints hook       8. render hook
//  9. end-of-frame routines, deferred destruction (children first), scene change
#include "engine/core/Clock.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Object;
class Scene;

// Reset runs when the runtime is reset, so modules drop their own state.
enum class FramePhase { Events, PhysicsStep, Tweens, Animators, Constraints, Render, EndOfFrame, Reset };

class Runtime {
public:
    // Fresh state: destroys every object (no quit steps), resets time and scheduling.
    static void Reset();
    static void SetClock(IClock* clock); // null: the system clock
    static IClock& Clock();

    static void Frame();

    // Every live component gets the quit step, then every object is destroyed; the
    // destruction steps see IsQuitting().
    static void Quit();
    static bool IsQuitting() { return _quitting; }
    static bool QuitRequested() { return _quitRequested; }
    static void RequestQuit() { _quitRequested = true; }

    // Pause reaches every component; no frames run while paused; no resume at start-up.
    static void SetPaused(bool paused);
    static bool IsPaused() { return _paused; }

    static Scene& ActiveScene();
    static Scene& PersistentScene();
    // Destroys the active scene's objects and makes `scene` active; its objects, if any,
    // wake as one batch. Inside a frame the change waits for the end of the frame.
    static void ReplaceScene(std::unique_ptr<Scene> scene);
    static bool InFrame() { return _inFrame; }

    // Hooks that the engine modules install (physics, tweens, animators, rendering...).
    using Hook = std::function<void()>;
    static int AddHook(FramePhase phase, Hook hook);
    static void RemoveHook(int id);

    // Runs the creation steps of every object below `root` that is active and not yet
    // awake, in creation order, each followed by its enable step; then queues starts.
    static void WakeBatch(GameObject* root);
    static void WakeBatch(const std::vector<GameObject*>& roots);
    // A component added to a live, active object wakes at once.
    static void WakeOne(Component* component);

    // Objects created between BeginBuild and EndBuild (a template being instantiated)
    // take no lifecycle steps until the outermost EndBuild wakes `roots` as one batch.
    static void BeginBuild();
    static void EndBuild(const std::vector<GameObject*>& roots);
    static bool IsBuilding() { return _buildDepth > 0; }

    // Used by objects and components.
    static void RefreshEnabled(Behaviour* behaviour);
    static void OnHierarchyActivated(GameObject* object);
    static void OnHierarchyDeactivated(GameObject* object);
    static void DestroyDeferred(Object* object, float delay);
    static void DestroyNow(Object* object);
    static size_t LiveBehaviourCount();

private:
    static void RunHooks(FramePhase phase);
    static void RunStarts();
    static void ProcessDestroys();
    static void ProcessDelayedDestroys();
    static void ApplySceneChange();
    static void CollectComponents(GameObject* root, std::vector<Component*>& out, bool onlyActive);
    static void DestroyComponentNow(Component* component);
    static void DestroyObjectNow(GameObject* object);

    static inline bool _quitting = false;
    static inline bool _quitRequested = false;
    static inline bool _paused = false;
    static inline bool _inFrame = false;
    static inline int _buildDepth = 0;
};

} // namespace engine
