#pragma once
// Particles simulated on the CPU in game time (they freeze at time scale 0) and drawn as
// camera-facing quads, soft dots unless a texture is given. Emission runs for `duration`
// seconds (again and again when looping): a steady rate plus bursts at set times. Each
// particle starts with a lifetime, speed, size and colour drawn from the start ranges,
// leaves the shape outwards, falls with gravity, and scales and tints by its age.
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Curve.h"
#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <memory>
#include <vector>

namespace engine {

struct Range {
    float min = 1.0f;
    float max = 1.0f;
    Range() = default;
    Range(float value) : min(value), max(value) {}
    Range(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
    float time = 0.0f; // seconds into the cycle
    int count = 10;
    int cycles = 1; // how many times it fires per cycle
    float interval = 0.01f;
};

struct Particle {
    Vector3 position{0.0f}; // in the simulation space
    Vector3 velocity{0.0f};
    Color color = Color::White;
    float size = 1.0f;
    float age = 0.0f;
    float lifetime = 1.0f;
};

enum class ParticleShape { Sphere, Hemisphere, Cone };
enum class SimulationSpace { Local, World };

class ParticleSystem : public Renderer {
public:
    // Main.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    Range startLifetime{5.0f};
    Range startSpeed{5.0f};
    Range startSize{1.0f};
    Gradient startColor; // each particle takes a random point of it
    float gravityModifier = 0.0f;
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    // Emission.
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    // Shape: a cone opens along +Z; a hemisphere is the +Z half.
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1.0f;
    float shapeAngle = 25.0f;
    // Over the lifetime.
    Curve sizeOverLifetime;
    Gradient colorOverLifetime;
    std::shared_ptr<const Texture> texture;

    void Play();
    // Stops emitting; live particles play out unless `clear`.
    void Stop(bool clear = false);
    void Clear() { _particles.clear(); }
    // Emits now, playing or not.
    void Emit(int count);

    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _playing && _emitting; }
    bool IsAlive() const { return _playing || !_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& Particles() const { return _particles; }
    // Seconds into the current cycle.
    float Time() const { return static_cast<float>(_time); }

    // Advances by `dt` seconds (Update does this with the frame's game delta).
    void Simulate(float dt);

    void OnEnable() override;
    void Update() override;
    void Collect(DrawList& list) override;

private:
    void Spawn();
    void EmitUpTo(double from, double to);

    std::vector<Particle> _particles;
    bool _playing = false;
    bool _emitting = false;
    double _time = 0.0;
    int _rateEmitted = 0; // this cycle
};

} // namespace engine
