/*
 * Synthesizes the game's sound effects from oscillators and noise, with no recorded samples. Each
 * recipe builds layers, filters and shapes them in place, and mixes them at chosen times into a
 * Sound of fixed length. A table maps effect names to recipes, and Render looks a name up, runs
 * its recipe with a fresh random generator made from that name, and finishes the result. Layers
 * are lengths in seconds and frequencies in hertz, so a recipe's start times and layer lengths
 * have to be kept in step with the length of its Sound.
 */
#include "Effects.h"

#include <cmath>
#include <functional>
#include <map>

namespace sfx {

namespace {

using Recipe = std::function<Sound(Rng&)>;

// Equal temperament: twelve semitones double the frequency. Note(0) is 440 Hz, Note(3) about 523
// Hz and Note(-12) 220 Hz.
float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f); }

// A pitch sweep from f0 to f1 with its envelope applied; equal values hold one steady note.
Layer Tone(float seconds, float f0, float f1, Wave wave, Envelope env) {
    Layer l = Oscillator(seconds, f0, f1, wave);
    Shape(l, env);
    return l;
}

// Filtered noise whose cutoff moves from c0 to c1. It draws from rng, so adding or moving a Hiss
// in a recipe changes the random values that later steps get.
Layer Hiss(Rng& rng, float seconds, Pass pass, float c0, float c1, float q, Envelope env) {
    Layer l = Noise(seconds, rng);
    Filter(l, pass, c0, c1, q);
    Shape(l, env);
    return l;
}

// A bright major chord after a quick rising arpeggio.
Sound Win(Rng&) {
    Sound s(1.4f);
    const int chord[] = {3, 7, 10, 15}; // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        // The notes start at 0, 0.07, 0.14 and 0.21 s. The last one ends at 0.33 s, just after the
        // chord enters at 0.3 s, so there is no gap between them.
        float at = 0.07f * i;
        s.Mix(at, Tone(0.12f, Note(chord[i]), Note(chord[i]), Wave::Square, {0.003f, 0.04f, 0.08f}), 0.25f);
    }
    for (int n : chord) {
        s.Mix(0.3f, Tone(1.1f, Note(n), Note(n), Wave::Triangle, {0.01f, 0.3f, 0.8f}), 0.35f);
        // Twelve semitones up is an octave: a quiet sine that brightens each chord note. Both
        // layers end at 0.3 + 1.1 = 1.4 s, the full length of the sound.
        s.Mix(0.3f, Tone(1.1f, Note(n + 12), Note(n + 12), Wave::Sine, {0.01f, 0.2f, 0.6f}), 0.1f);
    }
    return s;
}

// Four falling notes, the last one long and sagging.
Sound Lose(Rng&) {
    Sound s(1.7f);
    const int steps[] = {-2, -3, -4};
    for (int i = 0; i < 3; ++i) {
        // Each note also sags by 2% while it sounds: the first goes from about 392 Hz to 384 Hz.
        // The falling cutoff dulls it at the same time.
        Layer l = Oscillator(0.3f, Note(steps[i]), Note(steps[i]) * 0.98f, Wave::Saw);
        Filter(l, Pass::Low, 1800.0f, 900.0f);
        Shape(l, {0.01f, 0.15f, 0.2f});
        s.Mix(0.32f * i, l, 0.5f);
    }
    // Starts a semitone below the third note and slides two more down, from about 330 Hz to 294
    // Hz.
    Layer last = Oscillator(0.75f, Note(-5), Note(-7), Wave::Saw, 6.0f, 0.02f);
    Filter(last, Pass::Low, 1600.0f, 500.0f);
    Shape(last, {0.01f, 0.35f, 0.4f});
    s.Mix(0.96f, last, 0.55f);
    return s;
}

// A warbling, ring-modulated rise: something reaching into a mind.
Sound MindControl(Rng& rng) {
    Sound s(0.8f);
    Layer a = Oscillator(0.8f, 300.0f, 900.0f, Wave::Sine, 9.0f, 0.06f);
    Layer b = Oscillator(0.8f, 457.0f, 1370.0f, Wave::Sine);
    // Multiplying two sines gives their sum and difference frequencies: 300 and 457 Hz make 757
    // and 157 Hz at the start. Keeping 60% of the plain tone leaves the rise audible. Both layers
    // have the same duration, so one index serves both.
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = 0.6f * a[i] + 0.4f * a[i] * b[i];
    Shape(a, {0.12f, 0.35f, 0.3f});
    s.Mix(0.0f, a, 0.7f);
    s.Mix(0.0f, Hiss(rng, 0.8f, Pass::Band, 2000.0f, 5000.0f, 4.0f, {0.2f, 0.2f, 0.3f}), 0.1f);
    return s;
}

// A small plastic click.
Sound ButtonPush(Rng& rng) {
    Sound s(0.09f);
    s.Mix(0.0f, Hiss(rng, 0.01f, Pass::High, 3000.0f, 3000.0f, 0.7f, {0.0005f, 0.0f, 0.006f}), 0.5f);
    // The body of the click enters 2 ms after the noise, which gives the sharp edge first.
    s.Mix(0.002f, Tone(0.07f, 1400.0f, 1100.0f, Wave::Sine, {0.001f, 0.0f, 0.04f}), 0.6f);
    return s;
}

// A rising square sweep.
Sound Jump(Rng&) {
    Sound s(0.26f);
    Layer l = Oscillator(0.26f, 220.0f, 760.0f, Wave::Square);
    // The cutoff opens as the pitch climbs, so the sweep gets brighter on the way up.
    Filter(l, Pass::Low, 2500.0f, 4000.0f);
    Shape(l, {0.005f, 0.12f, 0.12f});
    s.Mix(0.0f, l, 0.6f);
    return s;
}

// A slow swelling rise with a wobble.
Sound Grow(Rng&) {
    Sound s(0.9f);
    Layer l = Oscillator(0.9f, 140.0f, 880.0f, Wave::Saw);
    Filter(l, Pass::Low, 500.0f, 4000.0f);
    Tremolo(l, 14.0f, 0.6f);
    Shape(l, {0.1f, 0.55f, 0.25f});
    s.Mix(0.0f, l, 0.6f);
    // A sine exactly an octave below the saw at both ends, 70 to 440 Hz against 140 to 880 Hz, so
    // the two climb together.
    s.Mix(0.0f, Tone(0.9f, 70.0f, 440.0f, Wave::Sine, {0.1f, 0.5f, 0.3f}), 0.4f);
    return s;
}

// A body blow: a low thump under a short slap of noise.
Sound Punch(Rng& rng, int variant) {
    // Variants 1, 2 and 3 give 0.88, 1.0 and 1.12, so the thump starts at 132, 150 or 168 Hz.
    // Variant 2 is the plain one.
    const float pitch = 1.0f + 0.12f * static_cast<float>(variant - 2);
    Sound s(0.25f);
    Layer thump = Oscillator(0.22f, 150.0f * pitch, 45.0f * pitch, Wave::Sine);
    Drive(thump, 2.0f);
    Shape(thump, {0.002f, 0.01f, 0.16f});
    s.Mix(0.0f, thump, 0.8f);
    s.Mix(0.0f, Hiss(rng, 0.08f, Pass::Low, 3500.0f * pitch, 900.0f, 0.8f, {0.001f, 0.0f, 0.05f}), 0.6f);
    return s;
}

// A man's cry: a voiced buzz through vowel formants, pitch falling, with breath.
Sound DeathMan(Rng& rng, int variant) {
    struct Vowel {
        float f1, f2, f3;
    };
    const Vowel vowels[] = {{730, 1090, 2440}, {640, 1190, 2390}, {570, 840, 2410}, {490, 1350, 1690}};
    // The remainders below have different periods, so the traits combine differently from one
    // variant to the next. Variant 1 takes the second vowel, lasts 0.51 s, and falls from 234 Hz
    // to 0.59 of that, about 138 Hz. The vowel and the drop share the period 4, so a given vowel
    // comes with the same drop.
    const Vowel v = vowels[variant % 4];
    const float length = 0.45f + 0.06f * static_cast<float>(variant % 5);
    const float f0 = 150.0f + 12.0f * static_cast<float>((variant * 7) % 9);
    const float drop = 0.55f + 0.04f * static_cast<float>(variant % 4);
    Sound s(length + 0.05f);
    Layer buzz = Oscillator(length, f0, f0 * drop, Wave::Saw, 5.0f + static_cast<float>(variant % 3), 0.03f);
    // Starts at zero because the three bands are summed into it.
    Layer voice(buzz.size(), 0.0f);
    const float gains[] = {1.0f, 0.6f, 0.3f};
    const float formants[] = {v.f1, v.f2, v.f3};
    for (int k = 0; k < 3; ++k) {
        // Filter works in place, so each formant needs its own copy of the buzz. The bands run
        // side by side; filtering one after another would leave little but what they have in
        // common. Each centre also slides down by a tenth, as from 730 to 657 Hz.
        Layer band = buzz;
        Filter(band, Pass::Band, formants[k], formants[k] * 0.9f, 6.0f);
        for (size_t i = 0; i < voice.size(); ++i)
            voice[i] += gains[k] * band[i];
    }
    Drive(voice, 1.5f);
    // The envelope scales with the length, so short and long cries keep the same proportions.
    Shape(voice, {0.02f, length * 0.45f, length * 0.5f});
    s.Mix(0.0f, voice, 0.8f);
    s.Mix(0.0f, Hiss(rng, length, Pass::Band, 1500.0f, 1000.0f, 1.0f, {0.01f, length * 0.3f, length * 0.5f}),
          0.15f);
    return s;
}

// A shoe on concrete: a short gritty scuff with a soft heel knock.
Sound FootstepConcrete(Rng& rng, int variant) {
    // Variants 1 to 4 give 0.92, 1.0, 1.08 and 1.16, applied to the scuff and the knock alike so
    // that they stay matched.
    const float tone = 1.0f + 0.08f * static_cast<float>(variant - 2);
    Sound s(0.12f);
    s.Mix(0.0f, Hiss(rng, 0.09f, Pass::Band, 2600.0f * tone, 1600.0f * tone, 1.2f, {0.002f, 0.005f, 0.05f}),
          0.7f);
    s.Mix(0.0f, Tone(0.06f, 110.0f * tone, 70.0f * tone, Wave::Sine, {0.002f, 0.0f, 0.04f}), 0.5f);
    return s;
}

// A heavy stomp that shakes the floor.
Sound BigFootstep(Rng& rng) {
    Sound s(0.6f);
    Layer thud = Oscillator(0.55f, 90.0f, 32.0f, Wave::Sine);
    Drive(thud, 2.5f);
    // Applied after Drive, so the envelope alone decides how the driven thud fades.
    Shape(thud, {0.003f, 0.03f, 0.45f});
    s.Mix(0.0f, thud, 0.9f);
    s.Mix(0.0f, Hiss(rng, 0.5f, Pass::Low, 900.0f, 150.0f, 0.7f, {0.002f, 0.02f, 0.35f}), 0.5f);
    return s;
}

// A blade cutting air: band noise whose pitch swells up and falls away.
Sound SwordSwipe(Rng& rng, int variant) {
    // Higher variants are longer and reach higher: variant 1 lasts 0.25 s and peaks at 2900 Hz,
    // variant 4 lasts 0.34 s and peaks at 4400 Hz.
    const float length = 0.22f + 0.03f * static_cast<float>(variant);
    const float top = 2400.0f + 500.0f * static_cast<float>(variant);
    Sound s(length);
    // The swipe is split 45% to 55%. Both parts use top as the filter frequency where they meet,
    // so the sweep does not jump there.
    Layer rise = Noise(length * 0.45f, rng);
    Filter(rise, Pass::Band, 500.0f, top, 2.5f);
    Layer fall = Noise(length * 0.55f, rng);
    Filter(fall, Pass::Band, top, 700.0f, 2.5f);
    // A straight fade from zero to nearly full level, which peaks where the falling part takes
    // over.
    for (size_t i = 0; i < rise.size(); ++i)
        rise[i] *= static_cast<float>(i) / static_cast<float>(rise.size());
    Shape(fall, {0.001f, 0.0f, length * 0.5f});
    s.Mix(0.0f, rise, 0.8f);
    s.Mix(length * 0.45f, fall, 0.8f);
    return s;
}

// Two bright rising chimes.
Sound Pickup(Rng&) {
    Sound s(0.3f);
    s.Mix(0.0f, Tone(0.08f, Note(14), Note(14), Wave::Square, {0.002f, 0.03f, 0.04f}), 0.35f);
    // Seven semitones, a fifth, above the first chime. The sine on the next line doubles it an
    // octave higher.
    s.Mix(0.07f, Tone(0.22f, Note(21), Note(21), Wave::Square, {0.002f, 0.05f, 0.14f}), 0.35f);
    s.Mix(0.07f, Tone(0.22f, Note(33), Note(33), Wave::Sine, {0.002f, 0.03f, 0.1f}), 0.15f);
    return s;
}

// Crackling snaps and creaks scattered over a short burst.
void Debris(Rng& rng, Sound& s, int pieces, float c0, float c1, float gain, float spread) {
    for (int i = 0; i < pieces; ++i) {
        // The product of two random fractions leans towards zero, so the pieces crowd near the
        // start and thin out towards spread.
        float at = spread * rng.Unit() * rng.Unit();
        float cutoff = rng.Range(c0, c1);
        s.Mix(at,
              Hiss(rng, 0.04f, Pass::Band, cutoff, cutoff * 0.7f, 3.0f,
                   {0.0005f, 0.0f, rng.Range(0.01f, 0.03f)}),
              gain * rng.Range(0.5f, 1.0f));
    }
}

// Wood giving way: a knock, then splinters.
Sound CrateBreak(Rng& rng) {
    Sound s(0.6f);
    s.Mix(0.0f, Tone(0.12f, 240.0f, 160.0f, Wave::Triangle, {0.001f, 0.0f, 0.08f}), 0.6f);
    s.Mix(0.0f, Hiss(rng, 0.15f, Pass::Band, 1200.0f, 600.0f, 1.5f, {0.001f, 0.0f, 0.1f}), 0.6f);
    // The latest piece can start at 0.45 s and lasts 0.04 s, which fits in the 0.6 s sound.
    Debris(rng, s, 14, 1500.0f, 4000.0f, 0.5f, 0.45f);
    return s;
}

// Masonry collapsing: a low crumbling roar and falling stones.
Sound WallBreak(Rng& rng) {
    Sound s(1.2f);
    // The low cutoff leaves only a small part of the noise, hence a gain above one.
    s.Mix(0.0f, Hiss(rng, 1.1f, Pass::Low, 1200.0f, 180.0f, 0.8f, {0.005f, 0.15f, 0.9f}), 2.0f);
    Layer boom = Oscillator(0.5f, 80.0f, 35.0f, Wave::Sine);
    Shape(boom, {0.003f, 0.02f, 0.4f});
    s.Mix(0.0f, boom, 0.7f);
    // More pieces than a crate, in a lower band and over a longer time, for heavier matter.
    Debris(rng, s, 30, 600.0f, 2500.0f, 0.35f, 1.0f);
    return s;
}

// A burst of noise with a falling envelope and a darkening tone over a deep thump.
Sound Explosion(Rng& rng) {
    Sound s(1.6f);
    Layer blast = Noise(1.6f, rng);
    // The cutoff falls from 5000 to 120 Hz over the whole sound, so the blast opens bright and
    // ends as a rumble.
    Filter(blast, Pass::Low, 5000.0f, 120.0f, 0.7f);
    Drive(blast, 2.0f);
    Shape(blast, {0.002f, 0.08f, 1.5f});
    s.Mix(0.0f, blast, 0.9f);
    Layer sub = Oscillator(0.9f, 70.0f, 28.0f, Wave::Sine);
    Shape(sub, {0.002f, 0.05f, 0.7f});
    s.Mix(0.0f, sub, 0.8f);
    return s;
}

// Something hitting water: a bright spray and a few bubbles.
Sound Splash(Rng& rng) {
    Sound s(0.9f);
    s.Mix(0.0f, Hiss(rng, 0.8f, Pass::Band, 5000.0f, 1800.0f, 0.9f, {0.01f, 0.05f, 0.6f}), 0.8f);
    s.Mix(0.0f, Hiss(rng, 0.3f, Pass::Low, 600.0f, 200.0f, 0.7f, {0.002f, 0.0f, 0.2f}), 0.5f);
    for (int i = 0; i < 7; ++i) {
        float f = rng.Range(500.0f, 1400.0f);
        // Each bubble rises to 1.8 times its starting pitch, as from 500 to 900 Hz. The latest
        // starts at 0.65 s and ends at 0.71 s, inside the sound.
        s.Mix(0.1f + rng.Range(0.0f, 0.55f), Tone(0.06f, f, f * 1.8f, Wave::Sine, {0.002f, 0.0f, 0.04f}),
              0.25f);
    }
    return s;
}

// A sharp crack, then a long rolling rumble.
Sound Thunder(Rng& rng) {
    Sound s(2.6f);
    s.Mix(0.0f, Hiss(rng, 0.3f, Pass::High, 1500.0f, 800.0f, 0.7f, {0.001f, 0.02f, 0.2f}), 0.4f);
    Layer rumble = Noise(2.5f, rng);
    Filter(rumble, Pass::Low, 400.0f, 90.0f, 0.8f);
    // Rolls: a few swells that come and go.
    for (size_t i = 0; i < rumble.size(); ++i) {
        float t = static_cast<float>(i) / SAMPLE_RATE;
        // Stays between 0.1 and 1.0, so the rumble never drops out completely. The outer sine
        // swells about once a second, and the slower inner one shifts its phase by up to 1.3
        // radians, which makes the rolls uneven.
        float roll = 0.55f + 0.45f * std::sin(6.3f * t + 1.3f * std::sin(2.1f * t));
        rumble[i] *= roll;
    }
    Drive(rumble, 1.8f);
    Shape(rumble, {0.05f, 0.8f, 1.6f});
    s.Mix(0.05f, rumble, 3.0f);
    return s;
}

// A falling whistle that ends in an impact.
Sound Meteor(Rng& rng) {
    Sound s(1.9f);
    Layer whistle = Oscillator(1.0f, 1600.0f, 260.0f, Wave::Sine);
    Shape(whistle, {0.4f, 0.6f, 0.1f});
    s.Mix(0.0f, whistle, 0.4f);
    s.Mix(0.0f, Hiss(rng, 1.0f, Pass::Band, 3000.0f, 600.0f, 1.5f, {0.6f, 0.4f, 0.1f}), 0.3f);
    Layer impact = Noise(0.9f, rng);
    Filter(impact, Pass::Low, 3000.0f, 100.0f);
    Drive(impact, 2.0f);
    Shape(impact, {0.002f, 0.1f, 0.8f});
    // The impact enters as the one-second whistle and its hiss end, and its 0.9 s fill the rest of
    // the sound. Changing the whistle's length means moving both layers that start here.
    s.Mix(1.0f, impact, 0.9f);
    s.Mix(1.0f, Tone(0.6f, 60.0f, 30.0f, Wave::Sine, {0.002f, 0.03f, 0.5f}), 0.7f);
    return s;
}

// A deep swirling pull, sinking in pitch.
Sound BlackHole(Rng& rng) {
    Sound s(2.2f);
    Layer drone = Oscillator(2.2f, 110.0f, 38.0f, Wave::Saw, 3.0f, 0.04f);
    Filter(drone, Pass::Low, 900.0f, 200.0f);
    Shape(drone, {0.4f, 1.2f, 0.6f});
    s.Mix(0.0f, drone, 0.7f);
    Layer swirl = Noise(2.2f, rng);
    // A narrow band sinking tenfold, from 2500 to 250 Hz, which follows the drone downwards.
    Filter(swirl, Pass::Band, 2500.0f, 250.0f, 5.0f);
    Tremolo(swirl, 5.0f, 0.8f);
    Shape(swirl, {0.3f, 1.2f, 0.7f});
    s.Mix(0.0f, swirl, 0.5f);
    return s;
}

// Bubbling, bending tones: flesh changing shape.
Sound Mutation(Rng& rng) {
    Sound s(1.1f);
    Layer body = Oscillator(1.0f, 180.0f, 420.0f, Wave::Triangle, 7.0f, 0.25f);
    Filter(body, Pass::Low, 1200.0f, 2500.0f);
    Shape(body, {0.05f, 0.6f, 0.35f});
    s.Mix(0.0f, body, 0.6f);
    for (int i = 0; i < 10; ++i) {
        float f = rng.Range(200.0f, 700.0f);
        // Starts up to 0.9 s and lasts 0.09 s, so it ends within the 1.1 s sound. End pitches fall
        // between 300 and 1750 Hz.
        s.Mix(rng.Range(0.0f, 0.9f),
              Tone(0.09f, f, f * rng.Range(1.5f, 2.5f), Wave::Sine, {0.005f, 0.0f, 0.06f}), 0.3f);
    }
    return s;
}

// Built once, on the first call, then shared by EffectNames and Render. A recipe without variants
// is listed directly; one with variants is added through series.
const std::map<std::string, Recipe>& Recipes() {
    static const std::map<std::string, Recipe> recipes = [] {
        std::map<std::string, Recipe> r{
            {"Win", Win},
            {"Lose", Lose},
            {"MindControl", MindControl},
            {"ButtonPush", ButtonPush},
            {"Jump", Jump},
            {"Grow", Grow},
            {"BigFootstep", BigFootstep},
            {"Pickup", Pickup},
            {"CrateBreak", CrateBreak},
            {"WallBreak", WallBreak},
            {"Explosion", Explosion},
            {"Splash", Splash},
            {"Thunder", Thunder},
            {"Meteor", Meteor},
            {"BlackHole", BlackHole},
            {"Mutation", Mutation},
        };
        auto series = [&](const std::string& stem, int count, Sound (*make)(Rng&, int)) {
            // Numbering starts at 1, in the name and in the variant passed on: "Punch1" calls
            // Punch with 1. The lambda copies make and i, because it is called long after both are
            // gone.
            for (int i = 1; i <= count; ++i)
                r[stem + std::to_string(i)] = [make, i](Rng& rng) { return make(rng, i); };
        };
        series("Punch", 3, Punch);
        series("DeathMan", 11, DeathMan);
        series("Footstep_Concrete", 4, FootstepConcrete);
        series("SwordSwipe", 4, SwordSwipe);
        return r;
    }();
    return recipes;
}

} // namespace

// The names come in the map's text order, not by number: "DeathMan10" and "DeathMan11" come before
// "DeathMan2".
std::vector<std::string> EffectNames() {
    std::vector<std::string> names;
    for (auto& [name, recipe] : Recipes())
        names.push_back(name);
    return names;
}

// Gives nullopt for an unknown name. The match is exact, so "Punch" without a number is not found.
std::optional<Sound> Render(std::string_view name) {
    auto it = Recipes().find(std::string(name));
    if (it == Recipes().end()) return std::nullopt;
    // A new generator for each call, so the effects rendered earlier do not influence this one.
    Rng rng = Rng::FromName(name);
    Sound s = it->second(rng);
    s.Finish();
    return s;
}

} // namespace sfx
