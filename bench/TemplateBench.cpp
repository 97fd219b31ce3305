/*
 * Measures two costs on the same generated level: copying a parsed template into live objects, and
 * parsing its JSON into that template. FiveHundredObjects builds the JSON, the parser turns it
 * into a prototype, and Object::Instantiate makes a fresh tree from the prototype on each pass.
 * BenchPart gives the leaves number, vector and reference fields to fill. A Setup at the top of
 * both benchmarks resets the runtime before and after.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/TemplateParser.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

class BenchPart : public engine::Behaviour {
public:
    float speed = 1.0f;
    int hp = 10;
    glm::vec3 heading{0.0f};
    engine::Ref<engine::GameObject> anchor;
};
const auto reg = engine::Reflect<BenchPart>("BenchPart")
                     .Base<engine::Behaviour>()
                     .Field("speed", &BenchPart::speed)
                     .Field("hp", &BenchPart::hp)
                     .Field("heading", &BenchPart::heading)
                     .Field("anchor", &BenchPart::anchor);

// A root with 50 groups of 1 + 9 objects, each with a component and a reference: 501 objects.
engine::Json FiveHundredObjects() {
    using engine::Json;
    Json groups = Json::array();
    for (int g = 0; g < 50; ++g) {
        std::string name = "G" + std::to_string(g);
        Json children = Json::array();
        // Only these 450 leaves carry a BenchPart. For g = 3 and c = 4 the leaf is "C4" at (4, 0,
        // 3) with hp 4 and the anchor "#G3", the name of its own group.
        for (int c = 0; c < 9; ++c)
            children.push_back(
                {{"name", "C" + std::to_string(c)},
                 {"transform", {{"position", {c, 0, g}}}},
                 {"components",
                  {{{"type", "BenchPart"},
                    {"fields",
                     {{"speed", 2.5}, {"hp", c}, {"heading", {0, 0, 1}}, {"anchor", "#" + name}}}}}}});
        groups.push_back({{"name", name}, {"children", std::move(children)}});
    }
    return {{"name", "Level"}, {"children", std::move(groups)}};
}

// Declare it first in a benchmark, so it is destroyed last, after any prototype. The runtime holds
// a pointer to _clock, and the final Reset runs in the destructor body, while that member still
// exists.
class Setup {
public:
    Setup() {
        engine::Log::SetConsoleMuted(true);
        engine::Runtime::SetClock(&_clock);
        engine::Runtime::Reset();
    }
    ~Setup() { engine::Runtime::Reset(); }

private:
    engine::VirtualClock _clock;
};

void BM_InstantiateTemplate(benchmark::State& state) {
    Setup setup;
    auto prototype =
        engine::TemplateParser::ParseJson(FiveHundredObjects(), "Bench/Level", "Bench/Level.json");
    if (!prototype) {
        state.SkipWithError("template did not parse");
        return;
    }
    // The tree is destroyed with the timer paused, so only Instantiate is measured, and at once,
    // so live objects do not pile up from pass to pass.
    for (auto _ : state) {
        engine::GameObject* root = engine::Object::Instantiate(*prototype);
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        engine::Object::DestroyImmediate(root);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(prototype->ObjectCount());
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

// The one-off cost that the cached prototype saves on every later instantiation.
void BM_ParseTemplate(benchmark::State& state) {
    Setup setup;
    engine::Json json = FiveHundredObjects();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::TemplateParser::ParseJson(json, "Bench/Level", "Bench/Level.json"));
}
BENCHMARK(BM_ParseTemplate)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
