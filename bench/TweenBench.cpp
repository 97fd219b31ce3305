/*
 * Times one frame of the engine with many endless tweens running at once. Targets are created
 * first, one per tween, so no two tweens drive the same transform. Then the tweens start, one
 * unmeasured frame passes, and each measured pass steps the harness once.
 */
#include "engine/animation/tween/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

// One frame with `count` tweens running, endless so none drops out while measuring. The
// mix is what levels run: moves, scales, yoyo and incremental rotations, a few jumps.
void BM_TweenFrame(benchmark::State& state) {
    test::Harness h;
    const int count = static_cast<int>(state.range(0));
    std::vector<Transform*> targets;
    for (int i = 0; i < count; ++i)
        targets.push_back(GameObject::Create("t")->GetTransform());
    // The remainder picks the kind, so 10000 tweens split into 2500 of each.
    for (int i = 0; i < count; ++i) {
        Transform* t = targets[static_cast<size_t>(i)];
        switch (i % 4) {
        case 0:
            Tweens::LocalMove(t, {1, 2, 3}, 1.0f).SetLoops(-1, LoopType::Yoyo);
            break;
        case 1:
            Tweens::Scale(t, 2.0f, 0.7f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Restart);
            break;
        case 2:
            Tweens::LocalRotate(t, {0, 180, 0}, 0.25f, RotateMode::Incremental)
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Incremental);
            break;
        default:
            Tweens::Jump(t, {0, 0, 5}, 2.0f, 1, 1.5f).SetLoops(-1, LoopType::Yoyo);
            break;
        }
    }
    // Work that happens only on the first frame after the tweens start stays out of the timing.
    h.Step();
    for (auto _ : state)
        h.Step();
    // Counts one item per tween per frame, so the reported rate is tween updates per second.
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["tweens"] = static_cast<double>(Tweens::RunningCount());
}
BENCHMARK(BM_TweenFrame)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
