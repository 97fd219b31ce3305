/*
 * Reads WAV data into clips of interleaved 16-bit samples, whatever sample size the source has.
 * The loader registered for ".wav" calls LoadWav, which reads the whole file and passes the bytes
 * to FromWav; that walks the chunks, checks the format and converts each sample. FromSamples makes
 * a clip from samples that are already 16-bit. Input that is refused is logged through Fail and
 * gives null, so callers have to test the result.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>

namespace engine {

namespace {

constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_FLOAT = 3;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

// Atomic, so clips made on different threads still get different serials.
std::atomic<uint64_t> nextSerial{1};

// The variable exists for its initialiser, which registers the loader during static
// initialisation.
const bool registered = [] {
    Resources::AddLoader<AudioClip>({".wav"}, [](const Resources::File& file) -> std::shared_ptr<Resource> {
        return AudioClip::LoadWav(file.file);
    });
    return true;
}();

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    // Widened before shifting: a top byte of 0x80 or more shifted by 24 would not fit in a signed
    // int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

struct Format {
    uint16_t code = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    int blockAlign = 0;
};

std::shared_ptr<AudioClip> Fail(const std::string& name, const char* why) {
    Log::Error("[Audio] " + name + ": " + why);
    return nullptr;
}

int16_t Convert(const uint8_t* p, const Format& f) {
    if (f.code == FORMAT_FLOAT) {
        float v;
        std::memcpy(&v, p, sizeof v);
        // clamp lets NaN through, and lround has no defined result for it.
        if (!std::isfinite(v)) return 0;
        return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    }
    switch (f.bits) {
    case 8:
        // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and
        // 255 becomes 32512.
        return static_cast<int16_t>((static_cast<int>(p[0]) - 128) << 8);
    case 16:
        return static_cast<int16_t>(U16(p));
    case 24:
        // Keeps the two high bytes of a little-endian sample and drops the rest: 56 34 12 in hex
        // is read as 0x1234. The 32-bit case skips two bytes in the same way.
        return static_cast<int16_t>(U16(p + 1));
    default:
        return static_cast<int16_t>(U16(p + 2));
    }
}

} // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : _name(std::move(name)), _sampleRate(sampleRate), _channels(channels), _samples(std::move(samples)),
      _serial(nextSerial++) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<int16_t> samples) {
    // The count must make whole frames: 5 samples in stereo are refused.
    if (sampleRate <= 0 || channels < 1 || channels > 2 || samples.empty() ||
        samples.size() % static_cast<size_t>(channels) != 0)
        return Fail(name, "bad sample layout");
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), sampleRate, channels, std::move(samples)));
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::span<const uint8_t> bytes) {
    // The size test comes first, so the comparisons stay inside the buffer. The four bytes between
    // the two tags, the RIFF size, are not examined.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Fail(name, "not a RIFF/WAVE file");

    std::optional<Format> format;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + at;
        size_t size = U32(chunk + 4);
        size_t bodyAt = at + 8;
        size_t available = bytes.size() - bodyAt;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > available) return Fail(name, "damaged format chunk");
            const uint8_t* p = chunk + 8;
            Format f;
            f.code = U16(p);
            f.channels = U16(p + 2);
            // Capped before the cast, so a huge rate cannot turn negative; the range check at the
            // data chunk then refuses it.
            f.sampleRate = static_cast<int>(std::min<uint32_t>(U32(p + 4), 1u << 30));
            f.blockAlign = U16(p + 12);
            f.bits = U16(p + 14);
            if (f.code == FORMAT_EXTENSIBLE) {
                if (size < 40) return Fail(name, "damaged extensible format chunk");
                // The extensible form keeps the real format code in the first two bytes of its
                // sub-format identifier, 24 bytes into the chunk.
                f.code = U16(p + 24);
            }
            format = f;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!format) return Fail(name, "data before the format chunk");
            const Format& f = *format;
            if (f.code != FORMAT_PCM && f.code != FORMAT_FLOAT)
                return Fail(name, "compressed audio is not read");
            if (f.channels < 1 || f.channels > 2) return Fail(name, "only mono and stereo are read");
            if (f.sampleRate < 1000 || f.sampleRate > 384000) return Fail(name, "sample rate out of range");
            bool bitsOk = f.code == FORMAT_FLOAT
                              ? f.bits == 32
                              : (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
            // Samples must be packed without padding, as the loop below steps by sample size
            // alone: 24-bit stereo needs a blockAlign of 6. This also rules out a division by
            // zero.
            if (!bitsOk || f.blockAlign != f.channels * f.bits / 8)
                return Fail(name, "unsupported sample size");
            // Writers that stream often leave the size open; take what is there.
            size_t frames = std::min(size, available) / static_cast<size_t>(f.blockAlign);
            // The division drops a partial last frame: 10 bytes at a blockAlign of 4 give 2
            // frames.
            if (frames == 0) return Fail(name, "no samples");
            std::vector<int16_t> samples(frames * static_cast<size_t>(f.channels));
            const uint8_t* p = chunk + 8;
            const size_t step = static_cast<size_t>(f.bits / 8);
            for (size_t i = 0; i < samples.size(); ++i, p += step)
                samples[i] = Convert(p, f);
            return std::shared_ptr<AudioClip>(
                new AudioClip(std::move(name), f.sampleRate, f.channels, std::move(samples)));
        }
        // Only a data chunk may run past the end; after any other, there is no next chunk to find.
        if (size > available) break;
        // Chunks are padded to an even length: one at 12 with size 5 has its body at 20, and the
        // next starts at 26.
        at = bodyAt + size + (size & 1);
    }
    return Fail(name, format ? "no data chunk" : "no format chunk");
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path) {
    // The clip is named after the file without folder or extension: "sfx/door.wav" gives "door".
    std::string name = path.stem().string();
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(name, "cannot open the file");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromWav(std::move(name), bytes);
}

} // namespace engine
