#pragma once
// A screen-space canvas at the reference size (scale 1, so canvas units are pixels) and
// scripted pointers for the UI tests.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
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
        engine::Canvas::SetScreenSize({1248.0f, 2688.0f});
        canvas = engine::UiFactory::CreateCanvas("Canvas");
        root = canvas->GetGameObject();
    }
    void TearDown() override {
        engine::EventSystem::SubmitPointers({});
        engine::Canvas::SetScreenSize({1248.0f, 2688.0f});
    }

    // An image covering `r` in screen pixels (lower-left x, y, width, height).
    engine::Image* Box(engine::GameObject* parent, const std::string& name, engine::Rect r) {
        engine::GameObject* o = engine::GameObject::Create(name, parent);
        auto* rt = engine::RectTransform::Of(o);
        rt->Set({0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, r.Size());
        // Place by world position so nested boxes still take screen coordinates.
        glm::vec3 world = o->GetTransform()->Position();
        rt->SetAnchoredPosition(rt->AnchoredPosition() + glm::vec2(r.x - world.x, r.y - world.y));
        return o->AddComponent<engine::Image>();
    }

    // Fingers: each call submits every finger's state and runs one frame.
    void Down(int id, glm::vec2 p) { Set(id, p, true); }
    void Move(int id, glm::vec2 p) { Set(id, p, true); }
    void Up(int id) {
        _fingers.erase(id);
        Submit();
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

private:
    void Set(int id, glm::vec2 p, bool pressed) {
        _fingers[id] = {id, p, pressed};
        Submit();
    }
    void Submit() {
        std::vector<engine::PointerState> list;
        for (auto& [id, s] : _fingers)
            list.push_back(s);
        engine::EventSystem::SubmitPointers(list);
        h.Step();
    }
    std::map<int, engine::PointerState> _fingers;
};
