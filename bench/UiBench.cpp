// The UI's per-frame work on a busy screen: a list of rows (a button and a label each)
// and a grid of icons. Layout runs every frame; hit tests run per pointer per frame;
// draw lists are built once per frame when a renderer draws.
#include "engine/core/GameObject.h"
#include "engine/render/IUiRenderer.h"
#include "engine/render/NullUiRenderer.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiSprites.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// About 4 objects per row and 1 per icon; returns the canvas's object.
GameObject* BuildScreen(int rows, int icons) {
    Canvas* canvas = UiFactory::CreateCanvas("Canvas");
    GameObject* root = canvas->GetGameObject();
    UiFactory::CreatePanel(root, "Panel", Color::Black);
    ScrollRect* list = UiFactory::CreateScrollView(root, "List");
    RectTransform::Of(list->GetGameObject())->Set({0, 0}, {0, 0}, {0, 0}, {100, 100}, {1000, 1400});
    for (int i = 0; i < rows; ++i) {
        Button* row =
            UiFactory::CreateButton(list->Content()->GetGameObject(), "Row", "Row " + std::to_string(i));
        row->GetGameObject()->AddComponent<LayoutElement>()->SetPreferredSize(-1, 160);
    }
    UiImage* frame = UiFactory::CreateImage(root, "Grid", nullptr, {1000, 1000});
    RectTransform::Of(frame->GetGameObject())->Set({0, 0}, {0, 0}, {0, 0}, {100, 1600}, {1000, 1000});
    auto* grid = frame->GetGameObject()->AddComponent<GridLayoutGroup>();
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(10);
    grid->SetCellSize({90, 90});
    for (int i = 0; i < icons; ++i)
        UiFactory::CreateImage(frame->GetGameObject(), "Icon", UiSprites::Circle(), {90, 90});
    UiSystem::UpdateLayout();
    return root;
}

// A whole tree laid out: each pass finds the canvas marked as a changed rectangle would.
void BM_Layout(benchmark::State& state) {
    test::Harness h;
    GameObject* root = BuildScreen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        Canvas::MarkLayoutDirty(root);
        UiSystem::UpdateLayout();
    }
    state.SetLabel(std::to_string(ObjectTable::LiveCount()) + " objects");
}
BENCHMARK(BM_Layout)->Args({20, 40})->Args({100, 100})->Unit(benchmark::kMicrosecond);

// The pass over a tree that nothing changed since its last layout.
void BM_LayoutUnchanged(benchmark::State& state) {
    test::Harness h;
    BuildScreen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        UiSystem::UpdateLayout();
}
BENCHMARK(BM_LayoutUnchanged)->Args({100, 100})->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    test::Harness h;
    BuildScreen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<RaycastResult> hits;
    for (auto _ : state) {
        UiRaycaster::RaycastAll({600, 700}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_Raycast)->Args({20, 40})->Args({100, 100})->Unit(benchmark::kMicrosecond);

void BM_DrawLists(benchmark::State& state) {
    test::Harness h;
    BuildScreen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    NullUiRenderer renderer;
    for (auto _ : state)
        UiSystem::Draw(renderer);
}
BENCHMARK(BM_DrawLists)->Args({20, 40})->Args({100, 100})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
