#include "DemoPlayer.h"

#include "Src/Packages/UIBonus/BonusMenu.h"
#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Map/Step.h"
#include "Src/Scripts/Player/Player.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

using Holvane::Enemy;
using Holvane::Game;
using States = Holvane::Game::States;

struct AimGoal {
    glm::vec3 from;
    glm::vec3 forward;
    glm::vec3 point;
};

namespace {

constexpr int DEMO_POINTER = 0;
// The player's pan turns the controller this much per pixel on a reference-height screen.
constexpr float DEGREES_PER_PIXEL = 0.1f;
constexpr float MAX_STEP_PIXELS = 45.0f;
constexpr float ORDER_PERIOD = 0.1f;
constexpr float SLASH_PERIOD = 0.6f;
constexpr float FALL_WAIT = 0.5f;
constexpr double STALL_TIME = 1.0;
constexpr float STALL_DISTANCE = 0.3f;

template <class T> T* Find(const char* root) {
    engine::GameObject* o = engine::Runtime::ActiveScene().Find(root);
    return o ? o->GetComponent<T>() : nullptr;
}

glm::vec3 AimPoint(const Enemy* enemy) {
    if (enemy->lookPoint) return enemy->lookPoint->Position();
    return enemy->GetTransform()->Position() + glm::vec3(0.0f, 0.9f, 0.0f);
}

float Wrap(float degrees) {
    while (degrees > 180.0f)
        degrees -= 360.0f;
    while (degrees < -180.0f)
        degrees += 360.0f;
    return degrees;
}

std::vector<Enemy*> Living(const Holvane::Step* step) {
    std::vector<Enemy*> out;
    if (step)
        for (const auto& enemy : step->enemies)
            if (Enemy* e = enemy.Get(); e && e->GetGameObject()->ActiveInHierarchy()) out.push_back(e);
    return out;
}

Enemy* Nearest(const std::vector<Enemy*>& enemies, glm::vec3 from, const Enemy* except) {
    Enemy* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Enemy* e : enemies) {
        if (e == except) continue;
        const float d = glm::distance(from, e->GetTransform()->Position());
        if (d < bestDistance) bestDistance = d, best = e;
    }
    return best;
}

// The player's own order when it has one, the enemy's command otherwise.
void Order(Holvane::Player* player, const char* method, const std::function<void()>& fallback) {
    if (!Game::CallIfPresent(player, method)) fallback();
}

} // namespace

void DemoPlayer::Start() {
    Stop();
    _hook = engine::Runtime::AddHook(engine::FramePhase::Events, [this] { Tick(engine::Time::RealTimeD()); });
    engine::Log::Info("[Demo] playing on its own");
}

void DemoPlayer::Stop() {
    ReleasePointer();
    if (_hook >= 0) engine::Runtime::RemoveHook(_hook);
    _hook = -1;
}

void DemoPlayer::Moment(const char* name) {
    if (_moments.find(std::string("|") + name) != std::string::npos) return;
    _moments += std::string("|") + name;
    if (onMoment) onMoment(name);
}

void DemoPlayer::Tick(double now) {
    Game* game = Find<Game>("Game");
    if (!game || (!_outcome.empty() && !_options.quitAtEnd)) return;
    const int state = static_cast<int>(game->state());
    if (state != _lastState) {
        _lastState = state;
        _stateSince = now;
        ReleasePointer();
    }
    switch (game->state()) {
    case States::Home:
        Home(now);
        break;
    case States::Playing:
        Play(now);
        break;
    case States::Win:
        End(now, "won", "win");
        break;
    case States::Lose:
        End(now, "lost", "lose");
        break;
    case States::None:
        break;
    }
}

void DemoPlayer::Home(double now) {
    if (!_outcome.empty()) return;
    if (now - _stateSince >= _options.homeWait * 0.6) Moment("home");
    if (now - _stateSince < _options.homeWait) return;
    Game* game = Find<Game>("Game");
    if (!game->menuHome) return;
    // From level 2 on the bonus offer stands in for Play; the demo declines it.
    auto* offer = dynamic_cast<Holvane::BonusMenu*>(game->menuHome->bonusMenu.Get());
    if (offer && offer->GetGameObject()->ActiveInHierarchy() && offer->bNoThanks)
        offer->bNoThanks->Press();
    else if (game->menuHome->bPlay)
        game->menuHome->bPlay->Press();
}

void DemoPlayer::End(double now, const char* outcome, const char* moment) {
    if (_outcome.empty()) {
        _outcome = outcome;
        engine::Log::Info(std::string("[Demo] the level ended: ") + outcome);
    }
    if (now - _stateSince >= _options.endWait * 0.6) Moment(moment);
    if (_options.quitAtEnd && now - _stateSince >= _options.endWait) engine::Runtime::RequestQuit();
}

void DemoPlayer::Play(double now) {
    if (_playSince < 0.0) _playSince = now;
    if (now - _playSince > _options.giveUpAfter) {
        if (_outcome.empty()) {
            _outcome = "unfinished";
            engine::Log::Warning("[Demo] gave up: the level did not end in time");
        }
        if (_options.quitAtEnd) engine::Runtime::RequestQuit();
        return;
    }
    Game* game = Find<Game>("Game");
    Holvane::Player* player = Find<Holvane::Player>("Player");
    Holvane::Map* map = game->map();
    if (!player || !map || !player->Enabled() || !player->AimLine()) return;
    const std::vector<Enemy*> enemies = Living(map->currentStep());
    if (enemies.empty()) return;
    const engine::Transform* beam = player->AimLine()->GetTransform();
    Enemy* held = player->Target();

    if (!held) {
        _controlSince = -1.0;
        _walkingOff = false;
        _nextOrder = 0.0;
        Enemy* goal = Nearest(enemies, beam->Position(), nullptr);
        AimAt({beam->Position(), beam->Forward(), AimPoint(goal)});
        return;
    }
    ReleasePointer();
    if (_controlSince < 0.0) _controlSince = now;
    if (now - _controlSince >= 0.25) Moment("play");
    if (now < _nextOrder) return;
    _nextOrder = now + ORDER_PERIOD;

    Enemy* victim = Nearest(enemies, held->GetTransform()->Position(), held);
    if (!victim) {
        // The last one of the step: walk it away from the controller until it falls. A move
        // replaces the vertical speed too, so the orders stop while it drops.
        const glm::vec3 at = held->GetTransform()->Position();
        const bool falling = _walkingOff && !held->IsGrounded() && at.y < _lastY - 0.02f;
        _lastY = at.y;
        if (falling) {
            Order(player, "StopUpArrow", [held] { held->StopMovement(); });
            _nextOrder = now + FALL_WAIT;
            return;
        }
        if (!_walkingOff) {
            _walkingOff = true;
            _walkDirection = 0;
            _walkCheckAt = now + STALL_TIME;
            _walkFrom = at;
        } else if (now >= _walkCheckAt) {
            // Against a wall or a rail: try the next way out.
            if (glm::distance(at, _walkFrom) < STALL_DISTANCE) _walkDirection = (_walkDirection + 1) % 4;
            _walkCheckAt = now + STALL_TIME;
            _walkFrom = at;
        }
        static constexpr const char* ways[] = {"UpArrow", "RightArrow", "LeftArrow", "DownArrow"};
        static constexpr glm::vec3 moves[] = {{0, 0, -1}, {-1, 0, 0}, {1, 0, 0}, {0, 0, 1}};
        const glm::vec3 move = moves[_walkDirection];
        Order(player, ways[_walkDirection], [held, move] { held->Move(move); });
        return;
    }
    _walkingOff = false;
    // A held enemy faces the controller, so it strikes from behind its victim, seen from the pad.
    const glm::vec3 victimAt = victim->GetTransform()->Position();
    glm::vec3 away = victimAt - beam->Position();
    away.y = 0.0f;
    const glm::vec3 spot = victimAt + (glm::length(away) > 0.01f ? glm::normalize(away) : glm::vec3(0, 0, 1)) * 1.2f;
    glm::vec3 toSpot = spot - held->GetTransform()->Position();
    toSpot.y = 0.0f;
    if (glm::length(toSpot) > 0.5f) {
        const glm::vec3 local = glm::inverse(held->GetTransform()->Rotation()) * glm::normalize(toSpot);
        held->Move(glm::normalize(glm::vec3(local.x, 0.0f, local.z)));
        return;
    }
    held->StopMovement();
    _nextOrder = now + SLASH_PERIOD;
    Order(player, "ActionB2", [held] { held->Slash(); });
}

bool DemoPlayer::AimAt(const AimGoal& goal) {
    const glm::vec3 want = glm::normalize(goal.point - goal.from);
    const glm::vec3 have = glm::normalize(goal.forward);
    const float yawError =
        Wrap(glm::degrees(std::atan2(want.x, want.z)) - glm::degrees(std::atan2(have.x, have.z)));
    const float pitchError = glm::degrees(std::asin(std::clamp(-want.y, -1.0f, 1.0f))) -
                             glm::degrees(std::asin(std::clamp(-have.y, -1.0f, 1.0f)));
    if (std::abs(yawError) < 0.3f && std::abs(pitchError) < 0.3f) {
        ReleasePointer();
        return true;
    }
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    const float scale = h / static_cast<float>(engine::Screen::ReferenceHeight);
    if (!_pointerDown || std::abs(_pointerX - w * 0.5f) > w * 0.3f ||
        std::abs(_pointerY - h * 0.6f) > h * 0.15f) {
        ReleasePointer();
        _pointerX = w * 0.5f;
        _pointerY = h * 0.6f;
        engine::Input::PointerDown(DEMO_POINTER, {_pointerX, _pointerY});
        _pointerDown = true;
        return false;
    }
    const float dx = std::clamp(yawError * scale / DEGREES_PER_PIXEL, -MAX_STEP_PIXELS, MAX_STEP_PIXELS);
    const float dy = std::clamp(-pitchError * scale / DEGREES_PER_PIXEL, -MAX_STEP_PIXELS, MAX_STEP_PIXELS);
    _pointerX += dx;
    _pointerY += dy;
    engine::Input::PointerMove(DEMO_POINTER, {_pointerX, _pointerY});
    return false;
}

void DemoPlayer::ReleasePointer() {
    if (!_pointerDown) return;
    engine::Input::PointerUp(DEMO_POINTER, {_pointerX, _pointerY});
    _pointerDown = false;
}
