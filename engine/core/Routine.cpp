/*
 * Gives routines their ownership, error handling and waits. Each wait only records in the promise
 * what it waits for and from which frame; nothing here resumes a routine.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

#include <exception>

namespace engine {

// An escaped exception ends the routine like a normal return: after the log line it reaches
// final_suspend, which sets done.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("[Routine] stopped by an error: ") + e.what());
    } catch (...) {
        Log::Error("[Routine] stopped by an unknown error");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = other._handle;
        other._handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

// The child moves out of this object. True keeps the parent suspended; false lets it run on at
// once.
bool Routine::await_suspend(Handle parent) { return Scheduler::StartChild(parent, std::move(*this)); }

namespace {

void Suspend(Routine::Handle h, WaitKind kind, double until) {
    auto& p = h.promise();
    p.wait = kind;
    p.until = until;
    p.frame = Time::FrameCount();
}

} // namespace

void Wait::await_suspend(Routine::Handle h) const { Suspend(h, WaitKind::GameTime, Time::GameTimeD() + seconds); }
void WaitRealtime::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitKind::RealTime, Time::RealTimeD() + seconds);
}
void NextFrame::await_suspend(Routine::Handle h) const { Suspend(h, WaitKind::NextFrame, 0.0); }
void EndOfFrame::await_suspend(Routine::Handle h) const { Suspend(h, WaitKind::EndOfFrame, 0.0); }

} // namespace engine
