// Every screen of the game, drawn in windows of two shapes: a square desktop window, where
// the game letterboxes its portrait area, and the reference portrait size. On each, no two
// pieces of a screen (panels, words, buttons, the banner) cover each other, and a tap on
// every button lands on that button. The pictures stay in the temporary folder.
#include "game/Links.h"
#include "support/UiPixelBounds.h"

#include "Src/Scripts/Game.h"
#include "Src/Scripts/Menus/MenuGame.h"
#include "Src/Scripts/Menus/MenuGamepad.h"
#include "Src/Scripts/Menus/MenuHome.h"
#include "Src/Scripts/Menus/MenuLose.h"
#include "Src/Scripts/Menus/MenuUnlock.h"
#include "Src/Scripts/Menus/MenuWin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/platform/Display.h"
#include "engine/render/Image.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRaycaster.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace Holvane;

namespace {

struct Block {
    std::string name;
    engine::Rect rect;
};

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    // A pixel of shared edge is not an overlap.
    return a.x + 1.0f < b.Max().x && b.x + 1.0f < a.Max().x && a.y + 1.0f < b.Max().y &&
           b.y + 1.0f < a.Max().y;
}

// The pieces a screen is made of: its shown children with a picture, but not the ones that
// shade or fill the whole screen.
void Pieces(engine::GameObject* screen, std::vector<Block>& out) {
    const float w = static_cast<float>(engine::Screen::Width()),
                h = static_cast<float>(engine::Screen::Height());
    for (size_t i = 0; i < screen->GetTransform()->ChildCount(); ++i) {
        engine::GameObject* o = screen->GetTransform()->Child(i)->GetGameObject();
        if (!o->ActiveInHierarchy()) continue;
        auto* image = o->GetComponent<engine::UiImage>();
        if (!image || !image->Enabled()) continue;
        const engine::Rect r = test_support::PixelBounds(image);
        if (r.width >= w * 0.9f && r.height >= h * 0.5f) continue;
        out.push_back({screen->Name() + "/" + o->Name(), r});
    }
}

} // namespace

TEST(ScreenLayoutShot, NoScreenCoversItselfAndEveryButtonTakesItsTapAtEveryWindowShape) {
    for (glm::ivec2 window : {glm::ivec2(720, 720), glm::ivec2(1248, 2688)}) {
        const std::string shape = std::to_string(window.x) + "x" + std::to_string(window.y);
        SCOPED_TRACE(shape);
        engine::test::Harness h{1.0 / 60.0};
        engine::Display display;
        engine::DisplayOptions options;
        options.window = {.width = window.x, .height = window.y, .vsync = false, .hidden = true};
        ASSERT_TRUE(display.Start(options)) << "no offscreen OpenGL context (scripts/setup installs one)";
        EXPECT_NEAR(static_cast<float>(engine::Screen::Width()) / engine::Screen::Height(),
                    static_cast<float>(engine::Screen::ReferenceWidth) / engine::Screen::ReferenceHeight,
                    0.01f)
            << "the game keeps its portrait shape";
        Game* started = game_test::StartGameScene(h, {.level = 1, .frames = 3});
        ASSERT_NE(started, nullptr);
        Game& game = *started;
        // The advertising stand-in brings its banner up once it has started.
        h.SetDt(0.25);
        h.StepSeconds(2.0);
        h.SetDt(1.0 / 60.0);
        engine::GameObject* banner = h.Find("AdBanner");

        struct Moment {
            const char* name;
            std::function<void()> reach;
        };
        const std::vector<Moment> moments = {
            {"home", [] {}},
            {"play", [&] { game.SetState(Game::States::Playing); }},
            {"lose", [&] { game.SetState(Game::States::Lose); }},
            {"unlock", [&] { game.SetState(Game::States::Win); }},
            {"win",
             [&] {
                 game.menuUnlock->Hide();
                 game.menuWin->Display();
             }},
        };
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "holvane-screens";
        std::filesystem::create_directories(folder);
        for (const Moment& m : moments) {
            SCOPED_TRACE(m.name);
            m.reach();
            // Past the tweens that bring buttons in, in few frames: each one is drawn.
            h.SetDt(0.25);
            h.StepSeconds(2.5); // the controller has landed
            h.SetDt(1.0 / 60.0);
            display.RenderFrame();
            const std::string path = (folder / (shape + "-" + m.name + ".png")).string();
            EXPECT_TRUE(display.Capture().WritePng(path));
            std::cout << "[ picture  ] " << path << "\n";

            std::vector<Block> blocks;
            for (AMenu* screen :
                 std::vector<AMenu*>{game.menuHome.Get(), game.menuGame.Get(), game.menuLose.Get(),
                                     game.menuWin.Get(), game.menuUnlock.Get(), game.menuGamepad.Get()})
                if (screen && screen->GetGameObject()->ActiveInHierarchy())
                    Pieces(screen->GetGameObject(), blocks);
            if (std::string(m.name) == "home") {
                EXPECT_TRUE(banner && banner->ActiveInHierarchy()) << "the banner shows at home";
            }
            if (banner && banner->ActiveInHierarchy())
                for (auto* image : banner->GetComponentsInChildren<engine::UiImage>(false))
                    blocks.push_back({"banner", test_support::PixelBounds(image)});
            EXPECT_GE(blocks.size(), 3u);
            for (size_t i = 0; i < blocks.size(); ++i)
                for (size_t j = i + 1; j < blocks.size(); ++j)
                    EXPECT_FALSE(Overlap(blocks[i].rect, blocks[j].rect))
                        << blocks[i].name << " and " << blocks[j].name << " cover each other";

            for (auto* b : h.Find("Canvas")->GetComponentsInChildren<engine::Button>(false)) {
                engine::GameObject* o = b->GetGameObject();
                auto* image = o->GetComponent<engine::UiImage>();
                if (!image || !o->ActiveInHierarchy()) continue;
                const engine::Rect r = test_support::PixelBounds(image);
                for (glm::vec2 at : {r.Center(), r.Min() + glm::vec2(3.0f), r.Max() - glm::vec2(3.0f)}) {
                    engine::GameObject* hit = engine::UiRaycaster::Raycast(at).gameObject.Get();
                    bool ok = false;
                    for (engine::Transform* t = hit ? hit->GetTransform() : nullptr; t && !ok;
                         t = t->Parent())
                        ok = t->GetGameObject() == o;
                    EXPECT_TRUE(ok) << o->Name() << " at (" << at.x << "," << at.y << ") is covered by "
                                    << (hit ? hit->Name() : "nothing");
                }
            }
        }
        display.Stop();
    }
}
