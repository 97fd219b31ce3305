#pragma once
// A screen-space canvas at the reference size (scale 1, so canvas units are pixels) and
// scripted pointers for the UI tests.
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include <map>
#include <string>
#include <vector>

class UiTest : public ::testing::Test {
protected:
    engine::test::Harness h{1.0 / 60.0};
    engine::Canvas* canvas = nullptr;
    engine::GameObject* root = nullptr;

    void SetUp() override {
        engine::Screen::SetSize(1248, 2688);
        canvas = engine::UiFactory::CreateCanvas("Canvas");
        root = canvas->GetGameObject();
    }
    void TearDown() override { engine::Screen::SetSize(1248, 2688); }

    // An image covering `r` in screen pixels (lower-left x, y, width, height).
    engine::UiImage* Box(engine::GameObject* parent, const std::string& name, engine::Rect r) {
        engine::GameObject* o = engine::GameObject::Create(name, parent);
        auto* rt = engine::RectTransform::Of(o);
        rt->Set({0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, r.Size());
        // Place by world position so nested boxes still take screen coordinates.
        glm::vec3 world = o->GetTransform()->Position();
        rt->SetAnchoredPosition(rt->AnchoredPosition() + glm::vec2(r.x - world.x, r.y - world.y));
        return o->AddComponent<engine::UiImage>();
    }

    // Fingers through the input module, one frame each; an up takes a second frame, in
    // which the finger is gone.
    void Down(int id, glm::vec2 p) {
        _at[id] = p;
        engine::Input::PointerDown(id, p);
        h.Step();
    }
    void Move(int id, glm::vec2 p) {
        _at[id] = p;
        engine::Input::PointerMove(id, p);
        h.Step();
    }
    void Up(int id) {
        engine::Input::PointerUp(id, _at[id]);
        h.Step(2);
    }
    void Tap(glm::vec2 p, int id = 0) {
        Down(id, p);
        Up(id);
    }
    // Down, then moves in steps of at most 20 px to `to`, then up.
    void Swipe(glm::vec2 from, glm::vec2 to, int id = 0) {
        Down(id, from);
        int steps = std::max(1, static_cast<int>(glm::length(to - from) / 20.0f));
        for (int i = 1; i <= steps; ++i)
            Move(id, from + (to - from) * (static_cast<float>(i) / steps));
        Up(id);
    }
    // A key pressed for one frame.
    void Press(engine::Key key) {
        engine::Input::KeyDown(key);
        h.Step();
        engine::Input::KeyUp(key);
        h.Step();
    }

private:
    std::map<int, glm::vec2> _at;
};
