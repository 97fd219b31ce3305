// Offscreen frames at 540 x 1163 on the software rasteriser: 500 lit objects, 20 lines and
// 1,000 particles. Run by hand: SDL_VIDEODRIVER=offscreen build/bench/RenderBench
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/testing/Harness.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace engine;

namespace {

// Collects every object as a root and hands them all to EndBuild together, so a new object has to
// be pushed to roots as well.
void BuildScene() {
    Runtime::BeginBuild();
    std::vector<GameObject*> roots;
    GameObject* cam = GameObject::Create("camera");
    cam->GetTransform()->SetPosition({0, 14, -14});
    cam->GetTransform()->SetEulerAngles({35, 0, 0});
    cam->AddComponent<Camera>()->clearFlags = CameraClear::Gradient;
    roots.push_back(cam);
    GameObject* sun = GameObject::Create("sun");
    sun->GetTransform()->SetEulerAngles({50, 30, 0});
    sun->AddComponent<Light>();
    roots.push_back(sun);

    // Five meshes and eight materials share no factor, so cycling both by index gives all 40
    // pairings before one repeats. That sets how varied the draw list is.
    const char* meshes[] = {"Cube", "Sphere", "RoundedBox", "Capsule", "Cylinder"};
    std::vector<std::shared_ptr<Material>> materials;
    for (int i = 0; i < 8; ++i)
        materials.push_back(
            std::make_shared<Material>("m", Color{0.3f + 0.08f * i, 0.8f - 0.07f * i, 0.5f, 1.0f}));
    for (int i = 0; i < 500; ++i) {
        GameObject* go = GameObject::Create("object");
        // Five layers of 10 x 10 objects. Object 237 is in layer 2, row 3, column 7: x = 7 - 4.5 =
        // 2.5, y = 2.4, z = 3.6.
        go->GetTransform()->SetPosition({(i % 10) - 4.5f, (i / 100) * 1.2f, ((i / 10) % 10) * 1.2f});
        go->GetTransform()->SetEulerAngles({0, i * 7.0f, 0});
        go->GetTransform()->SetLocalScale(Vector3(0.8f));
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = Primitives::Shared(meshes[i % 5]);
        r->SetMaterial(materials[i % 8]);
        roots.push_back(go);
    }
    for (int i = 0; i < 20; ++i) {
        GameObject* go = GameObject::Create("line");
        auto* l = go->AddComponent<LineRenderer>();
        l->SetPositions({{-5, 7.0f + i * 0.2f, 0}, {0, 8.0f + i * 0.2f, 4}, {5, 7.0f + i * 0.2f, 0}});
        l->widthMultiplier = 0.05f;
        l->colorGradient = Gradient(Color::Red, Color::White.WithAlpha(0.3f));
        roots.push_back(go);
    }
    for (int i = 0; i < 4; ++i) {
        GameObject* go = GameObject::Create("particles");
        go->GetTransform()->SetPosition({-3.0f + i * 2.0f, 7, -2});
        auto* ps = go->AddComponent<ParticleSystem>();
        // No steady emission: one burst at time 0 fills the system to its maximum of 250. With a
        // lifetime of 1000 s, or 60,000 frames at 1/60 s, the four systems hold their 1,000
        // particles through the measurement.
        ps->rateOverTime = 0.0f;
        ps->bursts = {{0.0f, 250}};
        ps->startLifetime = 1000.0f;
        ps->startSpeed = Range(0.1f, 0.4f);
        ps->startSize = 0.3f;
        ps->shape = ParticleShape::Sphere;
        ps->maxParticles = 250;
        roots.push_back(go);
    }
    Runtime::EndBuild(roots);
}

// The harness is declared before the display, so it is built first and destroyed last. The scene
// is built only once the display has started, so callers must check ok before using the rig.
struct Rig {
    test::Harness h{1.0 / 60.0};
    Display display;
    bool ok = false;
    Rig() {
        // The final 0 keeps a driver already set in the environment. It has to be set before
        // Start, where SDL picks its driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        DisplayOptions options;
        // Without vsync, presenting does not wait for a screen refresh, which would otherwise set
        // the frame time.
        options.window = {.width = 540, .height = 1163, .vsync = false, .hidden = true};
        ok = display.Start(options);
        if (ok) BuildScene();
    }
};

void BM_OffscreenFrame(benchmark::State& state) {
    Rig rig;
    if (!rig.ok) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    // Two untimed frames keep work done only at the start out of the figures.
    rig.h.Step(2);
    for (auto _ : state) {
        rig.h.Step(1); // simulation, draw list, GL draw, present
        // Finish is inside the timed loop so that drawing still queued is charged to its own
        // frame.
        rig.display.Backend().Finish();
    }
    // These figures describe the last frame, not a sum or an average.
    state.counters["draw_calls"] = rig.display.LastStats().drawCalls;
    state.counters["drawn"] = rig.display.LastStats().drawn;
    state.counters["culled"] = rig.display.LastStats().culled;
}
BENCHMARK(BM_OffscreenFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The CPU side alone: culling, batching and the line and particle geometry.
void BM_BuildDrawList(benchmark::State& state) {
    Rig rig;
    if (!rig.ok) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    rig.h.Step(2);
    DrawList list;
    // No frame is stepped in the loop, so every pass collects the same unmoving world into the
    // same list, and the count read afterwards is that of the last pass.
    for (auto _ : state) {
        list.Begin(*Camera::Main(), 540, 1163);
        list.CollectWorld();
        list.Finish();
        benchmark::DoNotOptimize(list.DrawCalls());
    }
    state.counters["draw_calls"] = list.DrawCalls();
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
