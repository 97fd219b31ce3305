/*
 * Measures the cost of a frame in which 200 humanoid rigs are animated. Each rig gets an Animator
 * to drive and a Listener that counts the animation events reaching it. After one untimed step,
 * the timed loop sets the animator parameters and steps the frame, and the events are reported per
 * frame beside the time, so a change in how many arrive can be seen.
 */
#include "engine/animation/animator/Animator.h"
#include "engine/animation/rig/RigBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

// Takes the rig's footsteps and hits, as the game's enemies do.
class Listener : public Behaviour {
public:
    int calls = 0;
    void Note() { ++calls; }
};
const auto reg = Reflect<Listener>("AnimatorBenchListener")
                     .Base<Behaviour>()
                     .Method("FootStep", &Listener::Note)
                     .Method("Damage", &Listener::Note)
                     .Method("SoundSwordSwipe", &Listener::Note)
                     .Method("ActivateWeaponColliders", &Listener::Note)
                     .Method("DeactivateWeaponColliders", &Listener::Note);

// One frame of `count` humanoids: every one feeds its damped speed and direction, as the
// enemies do each frame, and every tenth attacks now and then.
void BM_HumanoidFrame(benchmark::State& state) {
    test::Harness h;
    const int count = static_cast<int>(state.range(0));
    std::vector<Animator*> animators;
    std::vector<Listener*> listeners;
    for (int i = 0; i < count; ++i) {
        GameObject* rig = RigBuilder::Build("Rigs/Humanoid");
        // Rows of 20, two units apart: rig 45 stands at x 10, z 4.
        rig->GetTransform()->SetPosition(
            {static_cast<float>(i % 20) * 2.0f, 0.0f, static_cast<float>(i / 20) * 2.0f});
        listeners.push_back(rig->AddComponent<Listener>());
        auto* a = rig->AddComponent<Animator>();
        a->SetControllerPath("Animations/Humanoid/Controller");
        a->SetBool("Run", i % 2 == 0);
        animators.push_back(a);
    }
    h.Step();
    int frame = 0;
    const float dt = static_cast<float>(h.Dt());
    for (auto _ : state) {
        for (size_t i = 0; i < animators.size(); ++i) {
            // The target flips every 90 frames, 1 for frames 0 to 89 and 0 for 90 to 179, so the
            // damped value keeps having a change to follow.
            animators[i]->SetFloat("Speed", (frame / 90) % 2 == 0 ? 1.0f : 0.0f, 0.1f, dt);
            animators[i]->SetFloat("Direction", 0.0f, 0.1f, dt);
            // With 200 rigs, 20 of them are triggered together on frames 0, 120, 240 and so on.
            if (i % 10 == 0 && frame % 120 == 0) animators[i]->SetTrigger("Attack");
        }
        h.Step();
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * count);
    int events = 0;
    for (auto* l : listeners) events += l->calls;
    state.counters["events/frame"] = static_cast<double>(events) / static_cast<double>(frame);
}
BENCHMARK(BM_HumanoidFrame)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
