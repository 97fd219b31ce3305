/*
 * Checks in what order a state machine asks its conditions, changes state and ticks. The states do
 * nothing but write their Enter, Exit and Tick calls to a log, and conditions made by Asked write
 * to the same one, so a single list shows the whole sequence. States and conditions refer to that
 * log without owning it, so each test declares it first.
 */
#include "Src/Scripts/AI/StateMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Holvane;

namespace {

using Log = std::vector<std::string>;

// One class per letter, so transitions can be keyed by class.
template <char C> struct Named : IState {
    // In the initialisers, the names in brackets mean the parameters, not the members they hide.
    Named(Log& log, std::string name) : log(log), name(std::move(name)) {}
    void Enter() override { log.push_back("enter " + name); }
    void Exit() override { log.push_back("exit " + name); }
    void Tick() override { log.push_back("tick " + name); }
    Log& log;
    std::string name;
};
using A = Named<'A'>;
using B = Named<'B'>;
using C = Named<'C'>;

// A condition that records that it was asked.
Transition::Condition Asked(Log& log, std::string name, const bool& answer) {
    // The name is copied, but the answer is held by reference and read when asked, so the variable
    // behind it must outlive the machine's use of the condition.
    return [&log, name, &answer] {
        log.push_back("ask " + name);
        return answer;
    };
}

} // namespace

TEST(StateMachine, EnteringTheCurrentStateAgainNeitherExitsNorEnters) {
    Log log;
    A a(log, "a");
    B b(log, "b");
    StateMachine m;
    m.SetState(&a);
    m.SetState(&a);
    m.SetState(&b);
    EXPECT_EQ(log, (Log{"enter a", "exit a", "enter b"}));
    EXPECT_EQ(m.currentState(), &b);
}

TEST(StateMachine, TransitionsBelongToTheStateClassSoTwoObjectsOfItShareThem) {
    Log log;
    A first(log, "a1");
    A second(log, "a2");
    B b(log, "b");
    bool go = true;
    StateMachine m;
    m.AddTransition(&first, &b, [&] { return go; });
    m.SetState(&second); // registered through `first`, taken from `second`
    m.Tick();
    EXPECT_EQ(m.currentState(), &b);
    EXPECT_EQ(log, (Log{"enter a2", "exit a2", "enter b", "tick b"}))
        << "the new state ticks in the same tick";
}

TEST(StateMachine, AnyTransitionsComeFirstAndTheFirstTrueConditionWinsWithoutAskingTheRest) {
    struct Case {
        const char* what;
        // any1 and own1 lead to b, any2 and own2 to c. The landing state alone can't tell which
        // rule won, which is why the questions asked are compared too.
        bool any1, any2, own1, own2;
        const char* lands; // name of the state after the tick
        Log asked;
    };
    const Case cases[] = {
        {"nothing holds", false, false, false, false, "a", {"ask any1", "ask any2", "ask own1", "ask own2"}},
        {"first any", true, true, true, true, "b", {"ask any1"}},
        {"second any", false, true, true, false, "c", {"ask any1", "ask any2"}},
        {"own after the anys",
         false,
         false,
         false,
         true,
         "c",
         {"ask any1", "ask any2", "ask own1", "ask own2"}},
        {"first own wins", false, false, true, true, "b", {"ask any1", "ask any2", "ask own1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log log;
        A a(log, "a");
        B b(log, "b");
        C cc(log, "c");
        StateMachine m;
        m.AddAnyTransition(&b, Asked(log, "any1", c.any1));
        m.AddAnyTransition(&cc, Asked(log, "any2", c.any2));
        m.AddTransition(&a, &b, Asked(log, "own1", c.own1));
        m.AddTransition(&a, &cc, Asked(log, "own2", c.own2));
        m.SetState(&a);
        // Drops the entry from SetState, leaving what the one tick writes.
        log.clear();
        m.Tick();
        Log asked;
        for (const auto& line : log)
            if (line.starts_with("ask")) asked.push_back(line);
        EXPECT_EQ(asked, c.asked);
        const std::string lands = m.currentState() == &a ? "a" : m.currentState() == &b ? "b" : "c";
        EXPECT_EQ(lands, c.lands);
    }
}

TEST(StateMachine, AnAnyTransitionToTheCurrentStateStopsTheTickThereWithoutTryingItsOwn) {
    Log log;
    A a(log, "a");
    B b(log, "b");
    bool yes = true;
    StateMachine m;
    m.AddAnyTransition(&a, Asked(log, "any", yes));
    // This condition is true as well, yet it must never be asked: the matching any-transition ends
    // the search even though it changes nothing, and a is neither left nor entered again.
    m.AddTransition(&a, &b, Asked(log, "own", yes));
    m.SetState(&a);
    log.clear();
    m.Tick();
    m.Tick();
    EXPECT_EQ(m.currentState(), &a);
    EXPECT_EQ(log, (Log{"ask any", "tick a", "ask any", "tick a"}));
}

TEST(StateMachine, AStateClassWithoutTransitionsOnlyTicksAndNoneOrNothingIsRefused) {
    Log log;
    A a(log, "a");
    B b(log, "b");
    bool yes = true;
    StateMachine m;
    m.Tick(); // nothing set yet: nothing to tick
    // The condition holds, so if this transition were ever taken, "enter a" would show up in the
    // log.
    m.AddTransition(nullptr, &a, [] { return true; });
    m.SetState(nullptr);
    EXPECT_EQ(m.currentState(), nullptr);
    // Registered for class A while b is the current state, so its condition must not be asked.
    m.AddTransition(&a, &a, Asked(log, "a to a", yes));
    m.SetState(&b);
    m.Tick();
    EXPECT_EQ(log, (Log{"enter b", "tick b"}));
}
