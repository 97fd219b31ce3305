#pragma once
// Delayed calls by method name and routines, ticked by the frame loop. Both belong to
// a component and die with it. Main thread only.
#include "engine/core/Routine.h"

#include <string>

namespace engine {

class Component;

class Scheduler {
public:
    static RoutineHandle StartRoutine(Component* owner, Routine routine);
    static void StopRoutine(RoutineHandle handle);
    static void StopRoutines(const Component* owner);
    static bool IsRunning(RoutineHandle handle);
    static size_t RoutineCount();

    // rate < 0: once.
    static void AddInvoke(Component* owner, const std::string& method, float delay, float rate);
    static void CancelInvokes(const Component* owner, const std::string* method);
    static bool IsInvoking(const Component* owner, const std::string* method);

    // Frame steps.
    static void TickInvokes();
    static void TickRoutines();
    static void TickEndOfFrame();

    // Drops everything (runtime reset).
    static void Clear();

private:
    friend class Routine;
    static bool StartChild(Routine::Handle parent, Routine child);
};

} // namespace engine
