#pragma once
// The game scene in play, with the map's own enemies asleep and the laser off, and a floor
// far from the map where a test sets up its props and enemies.
#include "Links.h"

#include "Src/Scripts/AI/AIEnemy.h"
#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Map/Step.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/TemplateParser.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/Harness.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <string>

namespace props_test {

using Holvane::Enemy;
using Holvane::Game;
using States = Game::States;

inline const glm::vec3 YARD{40.0f, 0.0f, 40.0f};

struct PropsFixture : ::testing::Test {
    engine::test::Harness h{0.02};
    Game* game = nullptr;

    void SetUp() override {
        game = game_test::StartGameScene(h);
        ASSERT_NE(game, nullptr);
        auto* floor = engine::GameObject::Create("Floor");
        floor->GetTransform()->SetPosition(YARD - glm::vec3(0, 0.5f, 0));
        floor->AddComponent<engine::BoxCollider>()->SetSize({30, 1, 30});
    }

    // Playing, landed on the first step, with nobody chasing the controller.
    void Play() {
        game->SetState(States::Playing);
        h.StepSeconds(2.2);
        Quiet();
    }
    void Quiet() {
        if (auto* p = h.Find("Player")) p->GetComponent<Holvane::Player>()->SetEnabled(false);
        if (Holvane::Map* map = game->map())
            for (auto& step : map->steps)
                for (auto& e : step->enemies)
                    if (e && e->aiEnemy()) e->aiEnemy()->SetEnabled(false);
    }

    engine::GameObject* Place(const std::string& path, glm::vec3 at) {
        auto t = engine::Resources::Load<engine::Template>(path);
        EXPECT_NE(t, nullptr) << path;
        return engine::Object::Instantiate(t, at, glm::quat(1, 0, 0, 0));
    }
    // A template written inline, for wiring that the shipped ones do not show.
    engine::GameObject* PlaceText(const std::string& json, glm::vec3 at) {
        auto t = engine::TemplateParser::ParseText(json, "Inline", "Inline.json");
        EXPECT_NE(t, nullptr);
        return engine::Object::Instantiate(t, at, glm::quat(1, 0, 0, 0));
    }
    Enemy* Spawn(glm::vec3 at, const std::string& kind = "EnemyFist") {
        engine::GameObject* o = Place("Enemies/" + kind, at);
        h.Step();
        return o ? o->GetComponent<Enemy>() : nullptr;
    }
    int Plays(const std::string& prefix) {
        int n = 0;
        for (const auto& p : h.Audio().Plays())
            if (p.clip.starts_with(prefix)) ++n;
        return n;
    }
    void Seconds(double s) { h.StepSeconds(s); }
};

} // namespace props_test
