#pragma once
// A way out of a state: the state to enter once the condition holds.
#include <functional>
#include <utility>

namespace Holvane {

class IState;

class Transition {
public:
    using Condition = std::function<bool()>;

    Transition(IState* to, Condition condition) : _to(to), _condition(std::move(condition)) {}

    IState* to() const { return _to; }
    const Condition& condition() const { return _condition; }

private:
    IState* _to;
    Condition _condition;
};

} // namespace Holvane
