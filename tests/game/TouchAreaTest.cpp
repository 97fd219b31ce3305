// Every control a thumb presses, the controller's buttons on the pad included, takes a press
// anywhere in a thumb's square (TouchArea's side) around its middle, on every controller and
// at every screen shape the window gives (letterboxed to portrait).
#include "Links.h"

#include "Src/Scripts/Menus/BActions/BAction.h"
#include "Src/Scripts/Menus/BActions/CustomButton.h"
#include "Src/Scripts/Menus/BActions/KeyChip.h"
#include "Src/Scripts/Menus/MenuGame.h"
#include "Src/Scripts/Player/Character.h"

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchArea.h"
#include "engine/ui/UiRaycaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using namespace Holvane;

namespace {

struct Control {
    std::string name;
    engine::GameObject* object;
};

// Where a rectangle's middle shows on screen.
glm::vec2 Middle(const engine::RectTransform* rt) {
    const glm::vec3 world = rt->GetTransform()->TransformPoint({rt->GetRect().Center(), 0.0f});
    for (const engine::Transform* t = rt->GetTransform(); t; t = t->Parent())
        if (auto* c = t->GetGameObject()->GetComponent<engine::Canvas>()) {
            if (c->GetRenderMode() == engine::Canvas::RenderMode::ScreenSpace) return {world.x, world.y};
            const glm::vec3 p = c->EventCamera()->WorldToScreenPoint(world);
            return {p.x, p.y};
        }
    return {world.x, world.y};
}

// The share of the thumb's square around the control's middle where a press reaches another
// object or nothing, with the first such point.
std::string Misses(const Control& c) {
    const float side = engine::TouchArea::MinimumSide();
    const glm::vec2 m = Middle(engine::RectTransform::Find(c.object));
    constexpr int N = 9;
    int missed = 0;
    std::string first;
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j) {
            // Half a pixel in from the square's edges.
            const glm::vec2 p = m + (glm::vec2(i, j) / float(N - 1) - 0.5f) * (side - 1.0f);
            const engine::RaycastResult hit = engine::UiRaycaster::Raycast(p);
            engine::GameObject* o = hit.gameObject.Get();
            bool ok = false;
            for (engine::Transform* t = o ? o->GetTransform() : nullptr; t && !ok; t = t->Parent())
                ok = t->GetGameObject() == c.object;
            if (ok) continue;
            if (first.empty())
                first = " first at (" + std::to_string(int(p.x - m.x)) + "," +
                        std::to_string(int(p.y - m.y)) + ") -> " + (o ? o->Name() : std::string("nothing"));
            ++missed;
        }
    return missed == 0 ? "" : std::to_string(missed) + "/" + std::to_string(N * N) + first;
}

// The pressable controls under `root` that are shown.
std::vector<Control> Controls(engine::GameObject* root) {
    std::vector<Control> out;
    for (auto* rt : root->GetComponentsInChildren<engine::RectTransform>(false)) {
        engine::GameObject* o = rt->GetGameObject();
        const bool presses = o->GetComponent<BAction>() || o->GetComponent<CustomButton>() ||
                             o->GetComponent<engine::Button>() || o->GetComponent<KeyChip>();
        if (!presses || !o->ActiveInHierarchy()) continue;
        std::string name = o->Name();
        for (engine::Transform* t = o->GetTransform()->Parent(); t && t->GetGameObject() != root;
             t = t->Parent())
            name = t->GetGameObject()->Name() + "/" + name;
        out.push_back({name, o});
    }
    return out;
}

// Every controller: the regular ones, then the special ones.
std::vector<Player::CharacterTemplate> Pads(Player* player) {
    auto pads = player->characters;
    for (const auto& special : {player->Special1, player->Special2, player->Special3, player->Special4})
        pads.push_back(special);
    return pads;
}

struct TouchAreas : ::testing::Test {
    engine::test::Harness h;
    Game* game = nullptr;

    void SetUp() override {
        // On the first step.
        game = game_test::StartGameScene(h, {.level = 1, .referenceScreen = true, .playSeconds = 2.5});
        ASSERT_NE(game, nullptr);
    }
    void TearDown() override { engine::Screen::SetSize(1248, 2688); }
    Player* player() const { return h.Find("Player")->GetComponent<Player>(); }
};

} // namespace

TEST_F(TouchAreas, EveryControlOfEveryControllerTakesAThumbAtEveryWindowShape) {
    struct Shape {
        int width, height;
    };
    const std::vector<Shape> windows = {{540, 1163}, {720, 720}, {1248, 2688}};
    const auto pads = Pads(player());
    std::ostringstream table;
    int rows = 0;
    for (const Shape& window : windows) {
        const engine::Viewport game_area = engine::Window::Letterbox(window.width, window.height);
        engine::Screen::SetSize(game_area.width, game_area.height);
        for (const auto& pad : pads) {
            player()->ChangeCharacterSpecial(pad);
            // The new controller's own extra button shows, as while a bonus is on.
            player()->character->UseExtra(true);
            h.Step(2);
            std::vector<Control> controls = Controls(player()->character->GetGameObject());
            const auto screen = Controls(game->menuGame->GetGameObject());
            controls.insert(controls.end(), screen.begin(), screen.end());
            EXPECT_GE(controls.size(), 9u);
            for (const Control& c : controls) {
                ++rows;
                const std::string missed = Misses(c);
                if (!missed.empty())
                    table << window.width << "x" << window.height << " " << player()->character->Name() << " "
                          << c.name << ": " << missed << "\n";
            }
        }
    }
    EXPECT_GT(rows, 3 * 8 * 9);
    EXPECT_EQ(table.str(), "") << "controls whose thumb square is not all theirs";
}

// Thumb-sized buttons make a wide pad: it must still leave a margin on both sides of the screen,
// with the arrows under the left thumb and the actions under the right one.
TEST_F(TouchAreas, EveryControllerFitsTheScreenWidthWithArrowsLeftAndActionsRight) {
    const float width = static_cast<float>(engine::Screen::Width());
    const float margin = 0.025f * width;
    for (const auto& pad : Pads(player())) {
        player()->ChangeCharacterSpecial(pad);
        h.Step(2);
        Character* c = player()->character.Get();
        SCOPED_TRACE(c->Name());
        const engine::Camera* eye = c->GetGameObject()->GetComponentInChildren<engine::Camera>();
        ASSERT_NE(eye, nullptr);
        auto* body = c->GetGameObject()
                         ->GetTransform()
                         ->Find("Body")
                         ->GetGameObject()
                         ->GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(body && body->mesh);
        float left = width, right = 0.0f;
        for (const auto& v : body->mesh->Vertices()) {
            const float x = eye->WorldToScreenPoint(body->GetTransform()->TransformPoint(v.position)).x;
            left = std::min(left, x);
            right = std::max(right, x);
        }
        EXPECT_GE(left, margin);
        EXPECT_LE(right, width - margin);
        const auto side = [&](engine::GameObject* o) {
            return eye->WorldToScreenPoint(o->GetTransform()->Position()).x - width * 0.5f;
        };
        const engine::Transform* arrows = c->Arrows->GetTransform();
        ASSERT_EQ(arrows->ChildCount(), 4u);
        for (size_t i = 0; i < arrows->ChildCount(); ++i)
            EXPECT_LT(side(arrows->Child(i)->GetGameObject()), -margin)
                << arrows->Child(i)->GetGameObject()->Name();
        for (const auto& action : {c->Action1, c->Action2, c->Action3, c->Action4})
            EXPECT_GT(side(action.Get()), margin) << action->Name();
    }
}
