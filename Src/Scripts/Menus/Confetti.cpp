/*
 * Creates small coloured images under its object and moves them itself each frame, without a
 * physics body. Enabling runs Burst, which clears what is left and restarts the shared age; Update
 * then applies gravity, drag and spin, and fades all pieces together. A piece goes when it nears
 * the screen's edge, the rest when the age reaches the lifetime or the object is disabled.
 */
#include "Src/Scripts/Menus/Confetti.h"

#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/trigonometric.hpp>

namespace Holvane {

namespace {

const auto reg = engine::Reflect<Confetti>("Confetti")
                     .Base<HVBehaviour>()
                     .Field("pieces", &Confetti::pieces)
                     .Field("lifetime", &Confetti::lifetime);

// Canvas units (the 1248 x 2688 reference screen) per second.
constexpr float GRAVITY = 2400.0f;
// Share of the speed lost per second: a frame of 0.02 s multiplies it by 1 - 1.6 * 0.02 = 0.968.
constexpr float DRAG = 1.6f;
// Seconds of fading at the end of the lifetime: with 2.4 s, pieces are opaque until 1.8 s and at
// half opacity at 2.1 s.
constexpr float FADE = 0.6f;

const std::array<engine::Color, 6> COLOURS = {
    *engine::Color::FromHex("#FFD23F"), *engine::Color::FromHex("#F0544F"),
    *engine::Color::FromHex("#35C46A"), *engine::Color::FromHex("#3D8BF2"),
    *engine::Color::FromHex("#8E5CF2"), *engine::Color::FromHex("#FF9F1C")};

} // namespace

// Pieces that reached the edge stay in the list with an empty reference until Clear, so the list's
// size would count too many.
int Confetti::Flying() const {
    return static_cast<int>(
        std::count_if(_pieces.begin(), _pieces.end(), [](const Piece& p) { return p.object; }));
}

void Confetti::OnEnable() { Burst(); }

void Confetti::OnDisable() { Clear(); }

void Confetti::Clear() {
    for (Piece& p : _pieces)
        if (p.object) engine::Object::Destroy(p.object.Get());
    _pieces.clear();
}

void Confetti::Burst() {
    Clear();
    _age = 0.0f;
    for (int i = 0; i < pieces; ++i) {
        engine::GameObject* o = engine::GameObject::Create("Piece", GetGameObject());
        engine::RectTransform* rt = engine::RectTransform::Of(o);
        rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                {engine::Random::Range(22.0f, 40.0f), engine::Random::Range(12.0f, 20.0f)});
        auto* image = o->AddComponent<engine::UiImage>();
        image->SetColor(
            COLOURS[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(COLOURS.size())))]);
        // Keeps the paper from catching fingers meant for the screen beneath it.
        image->SetRaycastTarget(false);
        // Up and out in a fan, some higher than others.
        const float heading = glm::radians(engine::Random::Range(-55.0f, 55.0f));
        const float speed = engine::Random::Range(900.0f, 1700.0f);
        Piece p;
        p.object = o;
        // The heading is measured from straight up, hence sine for x: 0 degrees gives (0, speed),
        // and 55 degrees at speed 1000 gives about (819, 574).
        p.velocity = {std::sin(heading) * speed, std::cos(heading) * speed};
        p.angle = engine::Random::Range(0.0f, 360.0f);
        p.spin = engine::Random::Range(-720.0f, 720.0f);
        _pieces.push_back(p);
    }
}

void Confetti::Update() {
    if (_pieces.empty()) return;
    const float dt = engine::Time::DeltaTime();
    _age += dt;
    if (_age >= lifetime) {
        Clear();
        return;
    }
    const float alpha = std::clamp((lifetime - _age) / FADE, 0.0f, 1.0f);
    // Half a piece's diagonal, in pixels of the screen.
    const float margin =
        32.0f * static_cast<float>(engine::Screen::Height()) / engine::Screen::ReferenceHeight;
    for (Piece& p : _pieces) {
        engine::GameObject* o = p.object.Get();
        if (!o) continue;
        p.velocity.y -= GRAVITY * dt;
        // The floor of zero matters on a long frame: at 0.7 s the factor would be -0.12 and throw
        // the piece backwards.
        p.velocity *= std::max(0.0f, 1.0f - DRAG * dt);
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
        if (auto* rt = engine::RectTransform::Find(o)) rt->SetAnchoredPosition(p.position);
        o->GetTransform()->SetLocalEulerAngles({0.0f, 0.0f, p.angle});
        // A piece that reaches the screen's edge is done, rather than drawn off it.
        const glm::vec3 at = o->GetTransform()->Position();
        // Compares the transform's position, in screen pixels like the margin; p.position is in
        // canvas units and would not fit here.
        if (at.x < margin || at.y < margin || at.x > static_cast<float>(engine::Screen::Width()) - margin ||
            at.y > static_cast<float>(engine::Screen::Height()) - margin) {
            engine::Object::Destroy(o);
            // The entry is emptied, not erased, so the loop over the list stays valid and later
            // frames skip it.
            p.object = nullptr;
            continue;
        }
        if (auto* image = o->GetComponent<engine::UiImage>()) image->SetOpacity(alpha);
    }
}

} // namespace Holvane
