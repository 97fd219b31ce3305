#include "DemoPlayer.h"

#include "Src/Packages/UIBonus/BonusMenu.h"
#include "Src/Scripts/ActivatorInteractable.h"
#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/InteractionController.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Map/Step.h"
#include "Src/Scripts/Menus/MenuHome.h"
#include "Src/Scripts/Player/Character.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Turret.h"

#include "Zelmark/Packages/RatePopup/HVRatePopup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <iterator>
#include <limits>
#include <vector>

using engine::Key;
using Holvane::Enemy;
using Holvane::Game;
using States = Holvane::Game::States;

struct AimGoal {
    glm::vec3 from;
    glm::vec3 forward;
    glm::vec3 point;
};

namespace {

constexpr int PAN_POINTER = 0;
constexpr int TAP_POINTER = 1;
// The player's pan turns the controller this much per pixel on a reference-height screen.
constexpr float DEGREES_PER_PIXEL = 0.1f;
constexpr float MAX_STEP_PIXELS = 45.0f;
constexpr float TURN_SLACK = 2.0f;    // degrees of yaw still to go that count as turning
constexpr float SWEEP_PITCH = -14.0f; // degrees below the horizon while turning
constexpr double ORDER_PERIOD = 0.1;
constexpr double SLASH_PERIOD = 0.6;
constexpr double TAP_PERIOD = 1.0;
constexpr double FALL_WAIT = 0.5;
constexpr float DROPPED = 0.4f;
// Attack range 3 and a little: closer than this to the controller, an enemy is about to strike.
constexpr float THREAT = 4.4f;
// A switch farther than this from the held enemy is left alone.
constexpr float SWITCH_DETOUR = 4.0f;
constexpr double LOOK_FIRST = 0.25;
constexpr double STALL_TIME = 0.6;
constexpr float STALL_DISTANCE = 0.3f;
constexpr float SWING_REACH = 1.6f;
// Where a pan starts, in reference pixels: above the controller's buttons, below the top bar.
constexpr glm::vec2 PAN_HOME{624.0f, 1613.0f};

// The desktop keys of the four arrows, with the enemy-local way each one moves the enemy.
struct Way {
    Key key;
    glm::vec3 local;
};
constexpr Way WAYS[] = {
    {Key::W, {0, 0, -1}}, // up: away from the controller
    {Key::D, {-1, 0, 0}}, // right, seen from the controller
    {Key::A, {1, 0, 0}},  // left
    {Key::S, {0, 0, 1}},  // down: towards the controller
};

float Flat(glm::vec3 v) { return glm::length(glm::vec2(v.x, v.z)); }

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

template <class T> T* Find(const char* root) {
    engine::GameObject* o = engine::Runtime::ActiveScene().Find(root);
    return o ? o->GetComponent<T>() : nullptr;
}

glm::vec3 AimPoint(const Enemy* enemy) {
    if (enemy->lookPoint) return enemy->lookPoint->Position();
    return enemy->GetTransform()->Position() + glm::vec3(0.0f, 0.9f, 0.0f);
}

float Wrap(float degrees) {
    if (!std::isfinite(degrees)) return 0.0f;
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180.0f) degrees -= 360.0f;
    if (degrees < -180.0f) degrees += 360.0f;
    return degrees;
}

// The step's enemies still in play, leaving out any the demo could not reason about (a
// position that is not a number, or too far out for a distance to be one).
std::vector<Enemy*> Living(const Holvane::Step* step) {
    std::vector<Enemy*> out;
    if (!step) return out;
    for (const auto& enemy : step->enemies) {
        Enemy* e = enemy.Get();
        if (!e || !e->GetGameObject()->ActiveInHierarchy()) continue;
        const glm::vec3 at = e->GetTransform()->Position();
        if (Finite(at) && Finite(AimPoint(e)) && std::isfinite(glm::length(at))) out.push_back(e);
    }
    return out;
}

Enemy* Nearest(const std::vector<Enemy*>& enemies, glm::vec3 from, const Enemy* except) {
    Enemy* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Enemy* e : enemies) {
        if (e == except) continue;
        const float d = glm::distance(from, e->GetTransform()->Position());
        if (std::isfinite(d) && d < bestDistance) bestDistance = d, best = e;
    }
    return best;
}

// In front of the enemy (towards the controller it faces), within its reach.
bool InSwing(const engine::Transform* body, glm::vec3 other) {
    glm::vec3 to = other - body->Position();
    to.y = 0.0f;
    const float d = glm::length(to);
    if (!std::isfinite(d) || d > SWING_REACH || d < 0.01f) return false;
    glm::vec3 facing = body->Forward();
    facing.y = 0.0f;
    if (glm::length(facing) < 0.01f) return false;
    return glm::dot(glm::normalize(facing), to / d) > 0.6f;
}

// The arrow whose way, for this enemy, is nearest the way `to`.
Key Toward(const engine::Transform* body, glm::vec3 to) {
    to.y = 0.0f;
    const Way* best = &WAYS[0];
    float bestDot = -2.0f;
    if (glm::length(to) < 0.001f) return best->key;
    for (const Way& way : WAYS) {
        glm::vec3 world = body->Rotation() * way.local;
        world.y = 0.0f;
        if (glm::length(world) < 0.01f) continue;
        const float dot = glm::dot(glm::normalize(world), glm::normalize(to));
        if (dot > bestDot) bestDot = dot, best = &way;
    }
    return best->key;
}

// How far the floor goes from `from` along `way` before it ends; a wall or rail in the way
// makes it far.
float EdgeDistance(const Enemy* enemy, glm::vec3 from, glm::vec3 way) {
    constexpr float STEP = 0.4f, FAR = 30.0f, CROWDED = 6.0f;
    const uint32_t ground = enemy->mask ? enemy->mask : engine::Physics::AllLayers;
    for (float d = STEP; d <= 12.0f; d += STEP) {
        const glm::vec3 probe = from + way * d + glm::vec3(0.0f, 1.0f, 0.0f);
        if (!engine::Physics::Raycast(probe, glm::vec3(0, -1, 0), 4.0f, ground)) {
            // Anything standing between here and there, at the body's middle, is in the way: a
            // wall or rail for good, another enemy for a while.
            engine::RaycastHit hit;
            const glm::vec3 chest = from + way * 0.5f + glm::vec3(0.0f, 0.9f, 0.0f);
            if (engine::Physics::Raycast(chest, way, hit, d, engine::Physics::AllLayers,
                                         engine::QueryTriggers::Ignore) &&
                hit.collider)
                return d + (hit.collider->GetGameObject()->CompareTag("Enemy") ? CROWDED : FAR);
            return d;
        }
    }
    return FAR * 2.0f;
}

// The arrow that walks the enemy off the floor soonest, leaving out the ways in `tried` (bits).
int NearestEdge(const Enemy* enemy, int tried) {
    const engine::Transform* body = enemy->GetTransform();
    int best = 0;
    while (best < 3 && (tried & (1 << best)))
        ++best;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < 4; ++i) {
        if (tried & (1 << i)) continue;
        glm::vec3 way = body->Rotation() * WAYS[i].local;
        way.y = 0.0f;
        if (glm::length(way) < 0.01f) continue;
        const float d = EdgeDistance(enemy, body->Position(), glm::normalize(way));
        if (d < bestDistance) bestDistance = d, best = i;
    }
    return best;
}

// Pixels of the reference screen to the window's, as replays scale them.
glm::vec2 ToScreen(glm::vec2 reference) {
    const float sx = static_cast<float>(engine::Screen::Width()) / engine::Screen::ReferenceWidth;
    const float sy = static_cast<float>(engine::Screen::Height()) / engine::Screen::ReferenceHeight;
    return {reference.x * sx, reference.y * sy};
}

// The middle of a shown, enabled button on the screen, or nothing.
bool Tappable(const engine::Button* button, glm::vec2& at) {
    if (!button || !button->GetGameObject()->ActiveInHierarchy() || !button->IsInteractable()) return false;
    const engine::RectTransform* rect = engine::RectTransform::Find(button->GetGameObject());
    if (!rect) return false;
    const auto corners = rect->WorldCorners();
    at = glm::vec2(corners[0] + corners[2]) * 0.5f;
    return std::isfinite(at.x) && std::isfinite(at.y);
}

} // namespace

void DemoPlayer::Start() {
    Stop();
    _hook = engine::Runtime::AddHook(engine::FramePhase::Events, [this] { Tick(engine::Time::RealTimeD()); });
    engine::Log::Info("[Demo] playing on its own");
}

void DemoPlayer::Stop() {
    ReleasePointer();
    HoldKeys({});
    if (_tapDown) engine::Input::PointerUp(TAP_POINTER, _tapAt);
    _tapDown = false;
    if (_hook >= 0) engine::Runtime::RemoveHook(_hook);
    _hook = -1;
}

double DemoPlayer::Wall() const {
    if (_options.wallClock) return _options.wallClock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void DemoPlayer::Moment(const char* name) {
    if (_moments.find(std::string("|") + name) != std::string::npos) return;
    _moments += std::string("|") + name;
    if (onMoment) onMoment(name);
}

void DemoPlayer::GiveUp(const std::string& why) {
    _outcome = "unfinished";
    engine::Log::Warning("[Demo] gave up: " + why);
    ReleasePointer();
    HoldKeys({});
    if (_options.quitAtEnd) engine::Runtime::RequestQuit();
}

void DemoPlayer::Tick(double now) {
    if (_startNow < 0.0) {
        _startNow = now;
        _startWall = Wall();
    }
    if (_outcome == "unfinished") return;
    if (!_outcome.empty() && !_options.quitAtEnd) return;
    Game* game = Find<Game>("Game");
    if (_outcome.empty() &&
        (now - _startNow > _options.giveUpAfter || Wall() - _startWall > _options.giveUpAfter)) {
        GiveUp(!game ? "no game in the scene" : "the level did not end in time");
        return;
    }
    if (_tapDown) {
        // A tap lifts on the frame after it went down.
        engine::Input::PointerUp(TAP_POINTER, _tapAt);
        _tapDown = false;
    }
    if (!game) return;
    const int state = static_cast<int>(game->state());
    if (state != _lastState) {
        _lastState = state;
        _stateSince = now;
        _nextTap = 0.0;
        ReleasePointer();
        HoldKeys({});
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

void DemoPlayer::Tap(glm::vec2 screen) {
    _tapAt = screen;
    engine::Input::PointerDown(TAP_POINTER, screen);
    _tapDown = true;
}

void DemoPlayer::Home(double now) {
    if (!_outcome.empty()) return;
    if (now - _stateSince >= _options.homeWait * 0.6) Moment("home");
    if (now - _stateSince < _options.homeWait || now < _nextTap) return;
    Game* game = Find<Game>("Game");
    if (!game->menuHome) return;
    glm::vec2 at;
    // From level 5 on the rating window may come up over Play: closed, as most players do.
    if (game->ratePopup && game->ratePopup->GetGameObject()->ActiveInHierarchy()) {
        const engine::Transform* close = game->ratePopup->GetTransform()->Find("StarsWindow/Close");
        if (close && Tappable(close->GetGameObject()->GetComponent<engine::Button>(), at)) {
            Tap(at);
            _nextTap = now + TAP_PERIOD;
        }
        return;
    }
    // From level 2 on the bonus offer stands in for Play; the demo declines it.
    auto* offer = dynamic_cast<Holvane::BonusMenu*>(game->menuHome->bonusMenu.Get());
    if ((offer && offer->GetGameObject()->ActiveInHierarchy() && Tappable(offer->bNoThanks.Get(), at)) ||
        Tappable(game->menuHome->bPlay.Get(), at)) {
        Tap(at);
        _nextTap = now + TAP_PERIOD; // tapped again if the screen is still there
    }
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
    Game* game = Find<Game>("Game");
    Holvane::Player* player = Find<Holvane::Player>("Player");
    Holvane::Map* map = game->map();
    if (!player || !map || !player->Enabled() || !player->AimLine()) {
        // Jumping to a step: nothing to do until it lands.
        _landedAt = -1.0;
        ReleasePointer();
        HoldKeys({});
        return;
    }
    // Between two steps the laser stays idle: an enemy of the next step taken before the
    // controller lands there would wake up under control when it does.
    const Holvane::Step* step = map->currentStep();
    if (!step || !player->character ||
        glm::distance(player->character->GetTransform()->Position(),
                      step->GetTransform()->Position() + glm::vec3(0.0f, 1.5f, 0.0f)) > 0.5f) {
        _landedAt = -1.0;
        ReleasePointer();
        HoldKeys({});
        return;
    }
    const std::vector<Enemy*> enemies = Living(step);
    const engine::Transform* beam = player->AimLine()->GetTransform();
    if (enemies.empty() || !Finite(beam->Position()) || !Finite(beam->Forward())) {
        ReleasePointer();
        HoldKeys({});
        return;
    }
    if (_landedAt < 0.0) _landedAt = now;
    Enemy* held = player->Target();
    if (held && !Finite(held->GetTransform()->Position())) held = nullptr;

    // One already dropping off the edge is gone: on to the next while it falls.
    if (held && _walkEnemy == held && !held->IsGrounded() &&
        held->GetTransform()->Position().y < _walkFrom.y - DROPPED) {
        const bool others = std::any_of(enemies.begin(), enemies.end(),
                                        [held](const Enemy* e) { return e != held && e->IsGrounded(); });
        if (others) held = nullptr;
    }
    // Another coming into striking distance of the controller goes first: held, it cannot strike.
    if (held) {
        const glm::vec3 pad = beam->Position();
        const float heldAway = Flat(held->GetTransform()->Position() - pad);
        for (const Enemy* e : enemies)
            if (e != held && e->IsGrounded() && Flat(e->GetTransform()->Position() - pad) < THREAT &&
                Flat(e->GetTransform()->Position() - pad) < heldAway) {
                held = nullptr;
                break;
            }
    }
    if (!held) {
        _controlSince = -1.0;
        HoldKeys({});
        // Just landed: the laser may be on an enemy already, as a player would see first.
        if (now - _landedAt < LOOK_FIRST) return;
        // One that is falling is gone already; chasing it with the laser wins nothing.
        std::vector<Enemy*> standing;
        std::copy_if(enemies.begin(), enemies.end(), std::back_inserter(standing),
                     [](const Enemy* e) { return e->IsGrounded() && !e->sitting; });
        if (Enemy* goal = Nearest(standing, beam->Position(), nullptr))
            AimAt({beam->Position(), beam->Forward(), AimPoint(goal)});
        else
            ReleasePointer();
        return;
    }
    // Let go of the screen, so the controller keeps facing the enemy it holds.
    ReleasePointer();
    if (_controlSince < 0.0) _controlSince = now;
    if (now - _controlSince >= 0.25) Moment("play");
    if (now < _nextOrder) return;
    _nextOrder = now + ORDER_PERIOD;

    const engine::Transform* body = held->GetTransform();
    const glm::vec3 at = body->Position();
    // The enemy faces the controller: whoever stands close in front of it is in its swing.
    if (Enemy* victim = Nearest(enemies, at, held);
        victim && InSwing(body, victim->GetTransform()->Position())) {
        _walkingOff = false;
        if (now >= _slashUntil) {
            HoldKeys({Key::J});
            _slashUntil = now + SLASH_PERIOD;
        } else {
            HoldKeys({}); // a move would end the swing's hitting window
        }
        return;
    }
    // With others still about, a switch of the step is worth a try first: the level's props
    // (traps, turrets, fire) do the rest.
    // (Not a turret's: its seat takes the held enemy, and whether the lane it fires down meets
    // the others is the map's affair.)
    if (enemies.size() >= 2 && step->GetComponentsInChildren<Holvane::Turret>().empty()) {
        for (Holvane::ActivatorInteractable* use :
             step->GetComponentsInChildren<Holvane::ActivatorInteractable>()) {
            if (_usedSwitches.contains(use) || (use->isOneUse && use->IsUsed())) continue;
            const glm::vec3 to = use->GetTransform()->Position() - at;
            const float reach =
                (held->interactionController ? held->interactionController->interactRange : 1.5f) * 0.6f;
            if (!Finite(to) || Flat(to) > SWITCH_DETOUR) continue;
            _walkingOff = false;
            if (Flat(to) > reach) {
                HoldKeys({Toward(body, to)});
            } else {
                HoldKeys({Key::L});
                _usedSwitches.insert(use);
                engine::Log::Debug("[Demo] " + held->GetGameObject()->Name() + " uses " +
                                   use->GetGameObject()->Name());
            }
            return;
        }
    }
    // Otherwise off the nearest edge of the floor. A move replaces the vertical speed too, so
    // the arrow is let go while it drops.
    const bool falling = _walkingOff && !held->IsGrounded() && at.y < _lastY - 0.02f;
    _lastY = at.y;
    if (falling) {
        HoldKeys({});
        _nextOrder = now + FALL_WAIT;
        return;
    }
    if (!_walkingOff || _walkEnemy != held) {
        _walkingOff = true;
        _walkEnemy = held;
        _triedWays = 0;
        _walkDirection = NearestEdge(held, 0);
        engine::Log::Debug("[Demo] walking " + held->GetGameObject()->Name() + " off with " +
                           std::to_string(_walkDirection));
        _walkCheckAt = now + STALL_TIME;
        _walkFrom = at;
    } else if (now >= _walkCheckAt) {
        // Progress is what it made along its way; sliding along a wall or another enemy is none.
        glm::vec3 way = body->Rotation() * WAYS[_walkDirection].local;
        way.y = 0.0f;
        const float progress =
            glm::length(way) > 0.01f ? glm::dot(at - _walkFrom, glm::normalize(way)) : 0.0f;
        if (progress < STALL_DISTANCE) {
            // Against a ledge or a rail: another way out. (A jump would lift it out of the
            // laser, which lets it go, so it is the last resort: pinned on every side.)
            _triedWays |= 1 << _walkDirection;
            if (_triedWays == 15) {
                _triedWays = 1 << _walkDirection;
                engine::Log::Debug("[Demo] pinned: jumping");
                _walkCheckAt = now + STALL_TIME;
                HoldKeys({Key::Space});
                return;
            }
            _walkDirection = NearestEdge(held, _triedWays);
            engine::Log::Debug("[Demo] stalled: now " + std::to_string(_walkDirection));
        }
        _walkCheckAt = now + STALL_TIME;
        _walkFrom = at;
    }
    HoldKeys({WAYS[_walkDirection].key});
}

bool DemoPlayer::AimAt(const AimGoal& goal) {
    if (!Finite(goal.point) || !Finite(goal.from) || glm::length(goal.point - goal.from) < 0.001f ||
        glm::length(goal.forward) < 0.001f) {
        ReleasePointer();
        return false;
    }
    const glm::vec3 want = glm::normalize(goal.point - goal.from);
    const glm::vec3 have = glm::normalize(goal.forward);
    const float yawError =
        Wrap(glm::degrees(std::atan2(want.x, want.z)) - glm::degrees(std::atan2(have.x, have.z)));
    const float haveUp = glm::degrees(std::asin(std::clamp(have.y, -1.0f, 1.0f)));
    float wantUp = glm::degrees(std::asin(std::clamp(want.y, -1.0f, 1.0f)));
    // Turning, the laser sweeps low, onto the floor in front: an enemy of a later step standing
    // behind would wake up if it passed over it.
    const bool turning = std::abs(yawError) > TURN_SLACK;
    if (turning) wantUp = std::min(wantUp, SWEEP_PITCH);
    const float pitchError = haveUp - wantUp;
    const bool lowEnough = !turning || haveUp <= SWEEP_PITCH + 1.0f;
    if (std::abs(yawError) < 0.3f && std::abs(pitchError) < 0.3f) {
        ReleasePointer();
        return true;
    }
    if (!_pointerDown || std::abs(_pointer.x - PAN_HOME.x) > 0.3f * engine::Screen::ReferenceWidth ||
        std::abs(_pointer.y - PAN_HOME.y) > 0.15f * engine::Screen::ReferenceHeight) {
        ReleasePointer();
        _pointer = PAN_HOME;
        engine::Input::PointerDown(PAN_POINTER, ToScreen(_pointer));
        _pointerDown = true;
        return false;
    }
    // The pan turns by screen pixels over the screen's height scale; the pointer moves in whole
    // reference pixels, so a recording of it plays back to the same angles.
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    const float heightScale = h / static_cast<float>(engine::Screen::ReferenceHeight);
    const float toReferenceX = static_cast<float>(engine::Screen::ReferenceWidth) / w;
    const float toReferenceY = static_cast<float>(engine::Screen::ReferenceHeight) / h;
    const float dx = !lowEnough
                         ? 0.0f
                         : std::round(std::clamp(yawError * heightScale / DEGREES_PER_PIXEL * toReferenceX,
                                                 -MAX_STEP_PIXELS, MAX_STEP_PIXELS));
    const float dy = std::round(std::clamp(-pitchError * heightScale / DEGREES_PER_PIXEL * toReferenceY,
                                           -MAX_STEP_PIXELS, MAX_STEP_PIXELS));
    if (dx == 0.0f && dy == 0.0f) {
        ReleasePointer();
        return true;
    }
    _pointer += glm::vec2(dx, dy);
    engine::Input::PointerMove(PAN_POINTER, ToScreen(_pointer));
    return false;
}

void DemoPlayer::ReleasePointer() {
    if (!_pointerDown) return;
    engine::Input::PointerUp(PAN_POINTER, ToScreen(_pointer));
    _pointerDown = false;
}

void DemoPlayer::HoldKeys(const std::set<Key>& keys) {
    for (auto it = _keys.begin(); it != _keys.end();) {
        if (keys.contains(*it)) {
            ++it;
            continue;
        }
        engine::Input::KeyUp(*it);
        it = _keys.erase(it);
    }
    for (Key key : keys)
        if (_keys.insert(key).second) engine::Input::KeyDown(key);
}
