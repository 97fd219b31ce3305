#pragma once
// A small state machine: transitions are registered per concrete state class, so every
// object of one class shares them; any-transitions are tried first from every state.
#include "Src/Scripts/AI/IState.h"
#include "Src/Scripts/AI/Transition.h"

#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Holvane {

class StateMachine {
public:
    IState* currentState() const { return _currentState; }
    void setCurrentState(IState* state) { _currentState = state; }

    void AddTransition(IState* from, IState* to, Transition::Condition condition);
    void AddAnyTransition(IState* state, Transition::Condition condition);
    // The current state again does nothing: no Exit, no Enter.
    void SetState(IState* newState);
    // Takes the first transition whose condition holds, then ticks the current state.
    void Tick();

private:
    const Transition* GetTransition() const;

    IState* _currentState = nullptr;
    // Node-based, so a list keeps its address while other classes are added.
    std::unordered_map<std::type_index, std::vector<Transition>> _transitions;
    const std::vector<Transition>* _currentTransitions = &EMPTY_TRANSITIONS;
    std::vector<Transition> _anyTransitions;
    static const std::vector<Transition> EMPTY_TRANSITIONS;
};

} // namespace Holvane
