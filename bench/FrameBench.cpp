/*
 * Times a frame that has a thousand behaviours to visit and no work to do in them. A virtual clock
 * is moved by hand before each frame, and one frame runs untimed first to keep the start steps out
 * of the result.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

#include <benchmark/benchmark.h>

namespace {

class EmptyUpdate : public engine::Behaviour {
public:
    void Update() override {}
};
const auto reg = engine::Reflect<EmptyUpdate>("EmptyUpdate").Base<engine::Behaviour>();

// One frame of 1,000 enabled behaviours whose Update does nothing: the loop's own cost.
void BM_FrameOfThousandBehaviours(benchmark::State& state) {
    engine::Log::SetConsoleMuted(true);
    engine::VirtualClock clock;
    engine::Runtime::SetClock(&clock);
    engine::Runtime::Reset();
    for (int i = 0; i < 1000; ++i)
        engine::GameObject::Create("B")->AddComponent<EmptyUpdate>();
    clock.Advance(1.0 / 60.0);
    engine::Runtime::Frame(); // start steps
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        engine::Runtime::Frame();
    }
    state.counters["behaviours"] = static_cast<double>(engine::Runtime::LiveBehaviourCount());
    engine::Runtime::Reset();
    // The clock is a local, so the runtime has to let go of it before this function returns.
    engine::Runtime::SetClock(nullptr);
}
BENCHMARK(BM_FrameOfThousandBehaviours)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
