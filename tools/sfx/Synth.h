#pragma once
// Building blocks for the sound effects: oscillators, noise, a state-variable filter with
// a swept cutoff, envelopes, and a sound buffer that layers them. Deterministic: the same
// recipe always gives the same samples.
#include <cstdint>
#include <string_view>
#include <vector>

namespace sfx {

constexpr int SAMPLE_RATE = 22050;

using Layer = std::vector<float>;

// xorshift32: fixed across compilers, unlike the standard distributions.
class Rng {
public:
    explicit Rng(uint32_t seed) : _state(seed ? seed : 0x9E3779B9u) {}
    static Rng FromName(std::string_view name);
    float Unit(); // [0, 1)
    float Range(float lo, float hi);
    float Bipolar() { return Range(-1.0f, 1.0f); }

private:
    uint32_t _state;
};

enum class Wave { Sine, Square, Saw, Triangle };
enum class Pass { Low, Band, High };

// Linear attack, a hold at full level, then an exponential fall to -60 dB over `decay`.
struct Envelope {
    float attack = 0.005f;
    float hold = 0.0f;
    float decay = 0.3f;
};

int Frames(float seconds);
// Frequency glides exponentially from f0 to f1; vibrato in Hz and as a fraction of pitch.
Layer Oscillator(float seconds, float f0, float f1, Wave wave, float vibratoHz = 0.0f,
                 float vibratoDepth = 0.0f);
Layer Noise(float seconds, Rng& rng);
// Cutoff glides exponentially from c0 to c1 (Hz); q above 0.5 rings.
void Filter(Layer& layer, Pass pass, float c0, float c1, float q = 0.7f);
void Shape(Layer& layer, const Envelope& envelope);
// Amplitude wobble: 1 - depth/2 + depth/2 * sin.
void Tremolo(Layer& layer, float hz, float depth);
// Soft saturation that thickens low sounds.
void Drive(Layer& layer, float amount);

class Sound {
public:
    explicit Sound(float seconds) : _samples(static_cast<size_t>(Frames(seconds)), 0.0f) {}

    void Mix(float at, const Layer& layer, float gain);
    // Peak to `peak`, with short fades at both ends so nothing clicks.
    void Finish(float peak = 0.9f);
    std::vector<int16_t> Pcm() const;
    const Layer& Samples() const { return _samples; }

private:
    Layer _samples;
};

} // namespace sfx
