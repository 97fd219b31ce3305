/*
 * Synthesises mono sounds as float samples. Oscillator or Noise makes a layer, Filter, Shape,
 * Tremolo and Drive rework it in place, and Sound::Mix adds it to a buffer of fixed length.
 * Sound::Finish belongs after the last Mix, since it fades and scales the whole sum, and Pcm then
 * converts the result to integers. Noise advances the caller's Rng, so the order of calls that
 * share one changes the samples.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sfx {

namespace {
constexpr float TAU = 2.0f * std::numbers::pi_v<float>;

// Equal steps of t multiply by equal ratios: 200 to 800 passes 400 at t = 0.5. Both ends must be
// above zero.
float Glide(float from, float to, float t) { return from * std::pow(to / from, t); }
} // namespace

Rng Rng::FromName(std::string_view name) {
    uint32_t h = 2166136261u;
    // FNV-1a; the cast makes the hash independent of whether char is signed.
    for (char c : name)
        h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return Rng(h);
}

float Rng::Unit() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    // Keeps the top 24 bits, which a float holds exactly, so the result never rounds up to 1.
    return static_cast<float>(_state >> 8) / 16777216.0f;
}

float Rng::Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

// At least one frame, so callers can divide by the length.
int Frames(float seconds) { return std::max(1, static_cast<int>(std::lround(seconds * SAMPLE_RATE))); }

Layer Oscillator(float seconds, float f0, float f1, Wave wave, float vibratoHz, float vibratoDepth) {
    Layer out(static_cast<size_t>(Frames(seconds)));
    double phase = 0.0;
    const float n = static_cast<float>(out.size());
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / n;
        float time = static_cast<float>(i) / SAMPLE_RATE;
        float f = Glide(f0, f1, t) * (1.0f + vibratoDepth * std::sin(TAU * vibratoHz * time));
        // Summing the phase keeps the wave continuous while the pitch moves; wrapping it to one
        // cycle preserves precision.
        phase += f / SAMPLE_RATE;
        phase -= std::floor(phase);
        float p = static_cast<float>(phase);
        switch (wave) {
        case Wave::Sine:
            out[i] = std::sin(TAU * p);
            break;
        case Wave::Square:
            out[i] = p < 0.5f ? 1.0f : -1.0f;
            break;
        case Wave::Saw:
            out[i] = 2.0f * p - 1.0f;
            break;
        case Wave::Triangle:
            out[i] = 1.0f - 4.0f * std::abs(p - 0.5f);
            break;
        }
    }
    return out;
}

Layer Noise(float seconds, Rng& rng) {
    Layer out(static_cast<size_t>(Frames(seconds)));
    for (float& s : out)
        s = rng.Bipolar();
    return out;
}

void Filter(Layer& layer, Pass pass, float c0, float c1, float q) {
    // Chamberlin state-variable filter; stable while the cutoff stays below a sixth of the rate.
    float low = 0.0f, band = 0.0f;
    const float damping = 1.0f / std::max(q, 0.1f);
    const float n = static_cast<float>(layer.size());
    for (size_t i = 0; i < layer.size(); ++i) {
        // The cap is 3675 Hz, where f reaches 1.
        float cutoff = std::min(Glide(c0, c1, static_cast<float>(i) / n), SAMPLE_RATE / 6.0f);
        float f = 2.0f * std::sin(std::numbers::pi_v<float> * cutoff / SAMPLE_RATE);
        // Order matters: low takes the previous sample's band, high the new low, and band the new
        // high.
        low += f * band;
        float high = layer[i] - low - damping * band;
        band += f * high;
        layer[i] = pass == Pass::Low ? low : pass == Pass::Band ? band : high;
    }
}

void Shape(Layer& layer, const Envelope& e) {
    const float attack = std::max(e.attack, 1.0f / SAMPLE_RATE);
    // At `decay` seconds into the fall the level is exp(-ln 1000) = 0.001, or -60 dB.
    const float fall = std::log(1000.0f) / std::max(e.decay, 0.001f);
    for (size_t i = 0; i < layer.size(); ++i) {
        float t = static_cast<float>(i) / SAMPLE_RATE;
        float level = t < attack            ? t / attack
                      : t < attack + e.hold ? 1.0f
                                            : std::exp(-fall * (t - attack - e.hold));
        layer[i] *= level;
    }
}

void Tremolo(Layer& layer, float hz, float depth) {
    for (size_t i = 0; i < layer.size(); ++i) {
        float t = static_cast<float>(i) / SAMPLE_RATE;
        layer[i] *= 1.0f - depth * 0.5f + depth * 0.5f * std::sin(TAU * hz * t);
    }
}

void Drive(Layer& layer, float amount) {
    const float norm = std::tanh(amount);
    for (float& s : layer)
        s = std::tanh(s * amount) / norm;
}

void Sound::Mix(float at, const Layer& layer, float gain) {
    // A negative time starts the layer at zero without trimming it; whatever runs past the
    // buffer's end is dropped.
    size_t start = static_cast<size_t>(std::max(0, static_cast<int>(std::lround(at * SAMPLE_RATE))));
    for (size_t i = 0; i < layer.size() && start + i < _samples.size(); ++i)
        _samples[start + i] += gain * layer[i];
}

void Sound::Finish(float peak) {
    // Capped at half the buffer so the two fades never overlap in a very short sound.
    const size_t fade = std::min(_samples.size() / 2, static_cast<size_t>(Frames(0.004f)));
    for (size_t i = 0; i < fade; ++i) {
        float edge = static_cast<float>(i) / static_cast<float>(fade);
        _samples[i] *= edge;
        _samples[_samples.size() - 1 - i] *= edge;
    }
    // Measured after the fades, so a loud sample they soften doesn't hold down the overall level.
    // Silence stays silent instead of dividing by zero.
    float max = 0.0f;
    for (float s : _samples)
        max = std::max(max, std::abs(s));
    const float scale = max > 0.0f ? peak / max : 0.0f;
    for (float& s : _samples)
        s *= scale;
}

std::vector<int16_t> Sound::Pcm() const {
    std::vector<int16_t> out(_samples.size());
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(_samples[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

} // namespace sfx
