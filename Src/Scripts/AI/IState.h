#pragma once
// One state of a StateMachine.
namespace Holvane {

class IState {
public:
    virtual ~IState() = default;
    virtual void Enter() = 0;
    virtual void Exit() = 0;
    virtual void Tick() = 0;
};

} // namespace Holvane
