/*
 * Ages, moves and emits particles, then writes them to the draw list as quads. Play resets the
 * cycle clock and the count of particles owed to the steady rate, and Simulate advances the two
 * together. Rate and bursts both end in Emit, which enforces the cap and calls Spawn. Collect only
 * reads the particles, so drawing never affects the simulation.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Random.h"
#include "engine/core/ReflectEnum.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Initialising these constants performs the registration; no explicit call is needed.
const auto regRange = Reflect<Range>("Range").Field("min", &Range::min).Field("max", &Range::max);
const auto regBurst = Reflect<ParticleBurst>("ParticleBurst")
                          .Field("time", &ParticleBurst::time)
                          .Field("count", &ParticleBurst::count)
                          .Field("cycles", &ParticleBurst::cycles)
                          .Field("interval", &ParticleBurst::interval);
const auto regShape = ReflectEnum<ParticleShape>("ParticleShape")
                          .Value("Sphere", ParticleShape::Sphere)
                          .Value("Hemisphere", ParticleShape::Hemisphere)
                          .Value("Cone", ParticleShape::Cone);
const auto regSpace = ReflectEnum<SimulationSpace>("SimulationSpace")
                          .Value("Local", SimulationSpace::Local)
                          .Value("World", SimulationSpace::World);
const auto reg = Reflect<ParticleSystem>("ParticleSystem")
                     .Base<Renderer>()
                     .Field("duration", &ParticleSystem::duration)
                     .Field("looping", &ParticleSystem::looping)
                     .Field("playOnAwake", &ParticleSystem::playOnAwake)
                     .Field("startLifetime", &ParticleSystem::startLifetime)
                     .Field("startSpeed", &ParticleSystem::startSpeed)
                     .Field("startSize", &ParticleSystem::startSize)
                     .Field("startColor", &ParticleSystem::startColor)
                     .Field("gravityModifier", &ParticleSystem::gravityModifier)
                     .Field("maxParticles", &ParticleSystem::maxParticles)
                     .Field("simulationSpace", &ParticleSystem::simulationSpace)
                     .Field("rateOverTime", &ParticleSystem::rateOverTime)
                     .Field("bursts", &ParticleSystem::bursts)
                     .Field("shape", &ParticleSystem::shape)
                     .Field("shapeRadius", &ParticleSystem::shapeRadius)
                     .Field("shapeAngle", &ParticleSystem::shapeAngle)
                     .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
                     .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
                     .Field("texture", &ParticleSystem::texture)
                     .Method("Play", &ParticleSystem::Play)
                     .Method("Clear", &ParticleSystem::Clear);

constexpr float Gravity = 9.81f;

// Equal ends return the value without drawing a random number.
float Pick(const Range& r) { return r.min == r.max ? r.min : Random::Range(r.min, r.max); }

} // namespace

// Does nothing while emission is running, so a repeated call does not restart the cycle. Once
// emission has ended it starts a new cycle and keeps the particles still alive.
void ParticleSystem::Play() {
    if (_playing && _emitting) return;
    _playing = true;
    _emitting = true;
    _time = 0.0;
    _rateEmitted = 0;
    // Bursts at time 0 go out at once.
    EmitUpTo(-1.0f, 0.0f);
}

// Simulate does not look at _playing, so particles left here go on ageing and moving until they
// expire.
void ParticleSystem::Stop(bool clear) {
    _playing = false;
    _emitting = false;
    if (clear) _particles.clear();
}

// The cap is tested before each spawn, and what exceeds it is dropped, not queued. A zero or
// negative count emits nothing.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i)
        Spawn();
}

void ParticleSystem::Spawn() {
    Vector3 dir(0.0f, 0.0f, 1.0f), pos(0.0f);
    switch (shape) {
    case ParticleShape::Sphere:
        dir = Random::OnUnitSphere();
        // Position and direction share one vector, so the particle leaves along its own radius.
        pos = dir * (shapeRadius * Random::Value());
        break;
    case ParticleShape::Hemisphere:
        dir = Random::OnUnitSphere();
        dir.z = std::abs(dir.z);
        pos = dir * (shapeRadius * Random::Value());
        break;
    case ParticleShape::Cone: {
        // One disc point sets both the start position and the tilt: the centre goes straight along
        // +Z and the rim leans by the full angle. At 45 degrees the spread is 1, so disc point (1,
        // 0) gives the direction (1, 0, 1) before normalizing. The clamp to 89 keeps the tangent
        // finite.
        Vector2 disc = Random::InsideUnitCircle();
        pos = Vector3(disc * shapeRadius, 0.0f);
        float spread = std::tan(Math::Clamp(shapeAngle, 0.0f, 89.0f) * Math::Deg2Rad);
        dir = Math::Normalize(Vector3(disc * spread, 1.0f));
        break;
    }
    }
    Particle p;
    // The floor keeps age / lifetime in Collect from dividing by zero.
    p.lifetime = std::max(1e-3f, Pick(startLifetime));
    p.velocity = dir * Pick(startSpeed);
    p.size = Pick(startSize);
    p.color = startColor.Evaluate(Random::Value());
    p.position = pos;
    // In world space the transform is applied once, at birth, so later movement of the object
    // leaves the particle behind.
    if (simulationSpace == SimulationSpace::World) {
        const Transform* t = GetTransform();
        p.position = t->TransformPoint(pos);
        p.velocity = t->TransformDirection(p.velocity);
    }
    _particles.push_back(p);
}

// Emission for the cycle time span (from, to].
void ParticleSystem::EmitUpTo(double from, double to) {
    // The open lower end lets a burst on a step boundary fire once: 0.5 belongs to (0, 0.5] and
    // not to (0.5, 1]. Time 0 therefore needs a call with a negative `from` at each cycle start.
    for (const ParticleBurst& b : bursts)
        for (int c = 0; c < std::max(1, b.cycles); ++c) {
            // Time 1, three cycles and interval 0.5 give 1, 1.5 and 2; with a duration of 1.8 the
            // last is skipped.
            double at = static_cast<double>(b.time) + static_cast<double>(c) * b.interval;
            if (at > from && at <= to && at <= duration) Emit(b.count);
        }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    // Age and move what is there first, so a particle born this step starts at its origin.
    Vector3 gravity(0.0f, -Gravity * gravityModifier, 0.0f);
    // Local particles turn with the object, so world-down is re-expressed in its axes each step to
    // keep them falling downwards in the world.
    if (simulationSpace == SimulationSpace::Local && gravityModifier != 0.0f)
        gravity = GetTransform()->InverseTransformDirection(gravity);
    for (Particle& p : _particles) {
        p.age += dt;
        // Velocity changes first and the new value moves the particle: from rest, with modifier 1
        // and dt 0.1, it becomes -0.981 and the move is -0.0981.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!_emitting) return;
    // Counted from the cycle's start, so rounding in the frame times loses no particle.
    double remaining = dt;
    const double length = duration;
    // A long step is cut at cycle ends: duration 1 and dt 2.5 from time 0, looping, run as 1, 1
    // and 0.5. The lower bound of 0 covers a duration shortened to less than the current time.
    while (remaining > 0.0 && _emitting) {
        double step = std::max(0.0, std::min(remaining, length - _time));
        double from = _time;
        _time += step;
        remaining -= step;
        // The small addition absorbs rounding: rate 10 at time 0.29999999 would floor to 2 instead
        // of 3.
        int due = static_cast<int>(std::floor(static_cast<double>(rateOverTime) * _time + 1e-6));
        Emit(due - _rateEmitted);
        // Set to the full amount even if the cap stopped some, so a backlog does not burst out
        // when room appears.
        _rateEmitted = due;
        EmitUpTo(from, _time);
        if (_time >= length - 1e-9) {
            if (looping && length > 0.0) {
                _time = 0.0;
                _rateEmitted = 0;
                EmitUpTo(-1.0, 0.0);
            } else {
                _emitting = false;
            }
        }
        if (length <= 0.0) break;
    }
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
    // A system that has finished emitting stops once its last particle is gone.
    if (_playing && !_emitting && _particles.empty()) _playing = false;
}

void ParticleSystem::Collect(DrawList& list) {
    if (_particles.empty()) return;
    const bool local = simulationSpace == SimulationSpace::Local;
    const Matrix4& model = GetTransform()->LocalToWorld();
    // World-space particles already have world sizes; local ones grow with the largest axis scale.
    float scale = local ? std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])),
                                    glm::length(Vector3(model[2]))})
                        : 1.0f;

    Vector3 lo(Math::Infinity), hi(-Math::Infinity);
    float biggest = 0.0f;
    std::vector<Vector3> world(_particles.size());
    for (size_t i = 0; i < _particles.size(); ++i) {
        world[i] = local ? Vector3(model * Vector4(_particles[i].position, 1.0f)) : _particles[i].position;
        lo = glm::min(lo, world[i]);
        hi = glm::max(hi, world[i]);
        biggest = std::max(biggest, _particles[i].size);
    }
    Vector3 centre = (lo + hi) * 0.5f;
    // The sphere around the centres is widened by the biggest size, since a quad's corners reach
    // about 0.71 of its size from its centre when the curve gives 1.
    if (!list.Visible(centre, glm::length(hi - lo) * 0.5f + biggest * scale)) return;

    Color tint = Color::White;
    if (const Material* m = SharedMaterial()) tint = m->color;
    const auto& view = list.GetView();
    auto shading = texture ? DrawList::Shading::Textured : DrawList::Shading::SoftDot;
    list.BeginDynamic(shading, texture, centre);
    for (size_t i = 0; i < _particles.size(); ++i) {
        const Particle& p = _particles[i];
        // Simulate removes a particle once its age reaches its lifetime, so t stays below 1.
        float t = p.age / p.lifetime;
        float half = 0.5f * p.size * sizeOverLifetime.Evaluate(t) * scale;
        Color over = colorOverLifetime.Evaluate(t);
        Color c{p.color.r * over.r * tint.r, p.color.g * over.g * tint.g, p.color.b * over.b * tint.b,
                p.color.a * over.a * tint.a};
        Vector3 r = view.right * half, u = view.up * half;
        // Corners run bottom left, bottom right, top right, top left, with V at 1 along the
        // bottom. The two triangles share the diagonal from a to d.
        uint32_t a = list.AddVertex(world[i] - r - u, c, {0.0f, 1.0f});
        uint32_t b = list.AddVertex(world[i] + r - u, c, {1.0f, 1.0f});
        uint32_t d = list.AddVertex(world[i] + r + u, c, {1.0f, 0.0f});
        uint32_t e = list.AddVertex(world[i] - r + u, c, {0.0f, 0.0f});
        list.AddTriangle(a, b, d);
        list.AddTriangle(a, d, e);
    }
    list.EndDynamic();
}

} // namespace engine
