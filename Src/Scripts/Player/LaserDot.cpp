/*
 * On each LateUpdate, redraws the edge line and places the dot at the first hit within range, both
 * measured from this object's own position and forward direction. Width and colour are read from
 * the LineRenderer on the same object, so a change made there shows up without any call between
 * the two. The edge and the dot are each optional, and one works without the other.
 */
#include "Src/Scripts/Player/LaserDot.h"

#include "engine/core/Layers.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<LaserDot>("LaserDot")
                     .Base<HVBehaviour>()
                     .Field("range", &LaserDot::range)
                     .Field("dot", &LaserDot::dot)
                     .Field("edge", &LaserDot::edge);

// The edge reaches a little past the beam, so it sorts behind it and shows as its outline.
constexpr float EDGE_BEYOND = 0.5f;

} // namespace

void LaserDot::LateUpdate() {
    const engine::Transform* t = GetTransform();
    const glm::vec3 from = t->Position();
    const glm::vec3 along = t->Forward();
    const auto* beam = GetGameObject()->GetComponent<engine::LineRenderer>();
    if (engine::LineRenderer* e = edge.Get()) {
        // The two writes below use points 0 and 1, so the line must have both.
        if (e->PositionCount() < 2) e->SetPositionCount(2);
        e->SetPosition(0, from);
        e->SetPosition(1, from + along * (range + EDGE_BEYOND));
        if (beam) e->widthMultiplier = beam->widthMultiplier;
    }
    engine::GameObject* d = dot.Get();
    if (!d) return;
    // What the laser can touch: the layer its control ray reads.
    engine::RaycastHit hit;
    const bool meets =
        engine::Physics::Raycast(from, along, hit, range, engine::Layers::GetMask({"Default"}));
    // Switches the dot only when the answer changes, not on every frame.
    if (d->ActiveSelf() != meets) d->SetActive(meets);
    if (!meets) return;
    d->GetTransform()->SetPosition(hit.point);
    if (!beam) return;
    auto* renderer = d->GetComponent<engine::MeshRenderer>();
    engine::Material* m = renderer ? renderer->GetMaterial() : nullptr;
    if (!m) return;
    // Takes the colour at the start of the beam's gradient and makes it opaque, so a translucent
    // beam still gives a solid dot.
    engine::Color c = beam->colorGradient.Evaluate(0.0f);
    c.a = 1.0f;
    m->color = c;
    m->emission = c;
}

} // namespace Holvane
