/*
 * Runs one state at a time. Tick takes at most one transition and then ticks whichever state is
 * current, so a newly entered state is also ticked in that same call. The machine stores raw
 * pointers, so the states must outlive its use of them.
 */
#include "Src/Scripts/AI/StateMachine.h"

#include "engine/core/Log.h"

#include <typeinfo>
#include <utility>

namespace Holvane {

// Stands for a state with no way out, so GetTransition can loop without a null check.
const std::vector<Transition> StateMachine::EMPTY_TRANSITIONS;

void StateMachine::AddTransition(IState* from, IState* to, Transition::Condition condition) {
    if (!from) {
        engine::Log::Error("[StateMachine] a transition needs a state to leave");
        return;
    }
    // typeid on the dereferenced pointer gives the concrete class, not IState.
    _transitions[std::type_index(typeid(*from))].emplace_back(to, std::move(condition));
}

void StateMachine::AddAnyTransition(IState* state, Transition::Condition condition) {
    _anyTransitions.emplace_back(state, std::move(condition));
}

void StateMachine::SetState(IState* newState) {
    if (!newState) {
        engine::Log::Error("[StateMachine] cannot enter no state");
        return;
    }
    if (newState == _currentState) return;
    if (_currentState) _currentState->Exit();
    _currentState = newState;
    auto found = _transitions.find(std::type_index(typeid(*newState)));
    _currentTransitions = found != _transitions.end() ? &found->second : &EMPTY_TRANSITIONS;
    _currentState->Enter();
}

void StateMachine::Tick() {
    if (const Transition* transition = GetTransition()) SetState(transition->to());
    if (_currentState) _currentState->Tick();
}

const Transition* StateMachine::GetTransition() const {
    // Order of registration decides between conditions that hold together; an empty condition is
    // skipped.
    for (const Transition& t : _anyTransitions)
        if (t.condition() && t.condition()()) return &t;
    for (const Transition& t : *_currentTransitions)
        if (t.condition() && t.condition()()) return &t;
    return nullptr;
}

} // namespace Holvane
