/*
 * Builds WAV files in memory, byte by byte, and checks what AudioClip makes of them. A WavSpec
 * describes the header, Wav joins it with the sample bytes, and FromWav must return either 16-bit
 * samples or null with a log line. One test goes through a real file to cover LoadWav.
 */
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The defaults describe a valid file, 16-bit mono PCM at 8000 Hz, so a test names just the fields
// it changes.
struct WavSpec {
    // The WAV format code: 1 is integer PCM, 3 is floating point.
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    bool extensible = false;
    bool oddChunkBeforeData = false;
    int32_t dataSizeDelta = 0; // declared minus actual
};

// Writes the low byte first, as WAV requires: 0x1234 in 2 bytes becomes 0x34, 0x12. bytes must not
// exceed 4, the width of v.
void Put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Copies exactly four characters and no terminator, so "fmt " needs its trailing space.
void Tag(std::vector<uint8_t>& out, const char* t) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(t[i]));
}

// For a plain spec the format tag is at offset 12, its fields at 20 to 35 and the samples at 44.
// The damaged-file test cuts and patches at these offsets.
std::vector<uint8_t> Wav(const WavSpec& s, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out;
    Tag(out, "RIFF");
    Put(out, 0, 4); // RIFF size: readers must not trust it
    Tag(out, "WAVE");
    Tag(out, "fmt ");
    // The extensible form adds 24 bytes to the 16: a 2-byte size field and the 22 bytes that it
    // announces.
    Put(out, s.extensible ? 40 : 16, 4);
    // 0xFFFE sends the reader on to the sub-format, whose first two bytes hold the real code,
    // written further down.
    Put(out, s.extensible ? 0xFFFE : s.format, 2);
    Put(out, s.channels, 2);
    Put(out, s.rate, 4);
    Put(out, s.rate * s.channels * s.bits / 8, 4);
    Put(out, s.channels * s.bits / 8, 2);
    Put(out, s.bits, 2);
    if (s.extensible) {
        Put(out, 22, 2);
        Put(out, s.bits, 2);
        Put(out, 0, 4);
        Put(out, s.format, 2);
        for (int i = 0; i < 14; ++i)
            out.push_back(0);
    }
    if (s.oddChunkBeforeData) {
        Tag(out, "LIST");
        // The size says 3 although 4 bytes follow. A reader that skips just 3 would look for the
        // data tag one byte early.
        Put(out, 3, 4);
        out.insert(out.end(), {'a', 'b', 'c', 0}); // 3 bytes and the pad byte
    }
    Tag(out, "data");
    // A delta of 1000 on 4 bytes declares 1004, so the reader has to stop at the end of the file.
    Put(out, static_cast<uint32_t>(static_cast<int32_t>(data.size()) + s.dataSizeDelta), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values)
        out.push_back(static_cast<uint8_t>(v));
    return out;
}

std::vector<uint8_t> Float32(std::initializer_list<float> values) {
    std::vector<uint8_t> out;
    for (float v : values) {
        uint32_t bits;
        // Copies the bit pattern, not the value: 0.5 becomes 0x3F000000.
        std::memcpy(&bits, &v, 4);
        Put(out, bits, 4);
    }
    return out;
}

} // namespace

TEST(AudioClipTest, ReadsEveryPcmLayoutTo16Bits) {
    struct Case {
        const char* what;
        WavSpec spec;
        std::vector<uint8_t> data;
        int channels;
        std::vector<int16_t> samples;
    };
    // Worked values: 8-bit is (v - 128) * 256, so 255 gives 32512. 24-bit drops the low byte, so
    // 0x1234AA gives 0x1234. Floats are clamped to -1..1, scaled by 32767 and rounded, so 0.5
    // gives 16384. A stereo 16-bit frame is 4 bytes, so the fifth byte is dropped.
    const std::vector<Case> cases = {
        {"16-bit mono", {}, Bytes({0x00, 0x80, 0xFF, 0x7F, 0x01, 0x00}), 1, {-32768, 32767, 1}},
        {"8-bit is unsigned", {.bits = 8}, Bytes({0, 128, 255}), 1, {-32768, 0, 32512}},
        {"24-bit keeps the high bytes",
         {.bits = 24},
         Bytes({0xAA, 0x34, 0x12, 0x00, 0x00, 0x80}),
         1,
         {0x1234, -32768}},
        {"float stereo is clamped",
         {.format = 3, .channels = 2, .bits = 32},
         Float32({0.5f, -2.0f}),
         2,
         {16384, -32767}},
        {"extensible header", {.extensible = true}, Bytes({0x10, 0x00}), 1, {16}},
        {"padded odd chunk before data", {.oddChunkBeforeData = true}, Bytes({0x02, 0x00}), 1, {2}},
        {"open-ended data size", {.dataSizeDelta = 1000}, Bytes({0x03, 0x00, 0x04, 0x00}), 1, {3, 4}},
        {"partial last frame is dropped", {.channels = 2}, Bytes({1, 0, 2, 0, 3}), 2, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto clip = AudioClip::FromWav("clip", Wav(c.spec, c.data));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->SampleRate(), 8000);
        EXPECT_EQ(clip->Samples(), c.samples);
    }
}

TEST(AudioClipTest, DamagedFilesGiveNullAndALogLine) {
    LogCapture log;
    WavSpec ok;
    std::vector<uint8_t> two = Bytes({1, 0, 2, 0});
    auto cut = Wav(ok, two);
    cut.resize(30); // inside the format chunk
    std::vector<uint8_t> noFormat = Wav(ok, two);
    // Overwrites the "fmt " tag, so the data chunk arrives with no format known.
    std::memcpy(noFormat.data() + 12, "junk", 4);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"not RIFF", Bytes({'O', 'g', 'g', 'S', 0, 0, 0, 0, 'W', 'A', 'V', 'E'})},
        {"cut inside the format", cut},
        {"no format chunk", noFormat},
        {"compressed", Wav({.format = 2}, two)},
        {"six channels", Wav({.channels = 6}, std::vector<uint8_t>(12, 0))},
        {"12-bit", Wav({.bits = 12}, two)},
        {"zero rate", Wav({.rate = 0}, two)},
        {"no samples", Wav(ok, {})},
        {"float that is not 32-bit", Wav({.format = 3, .bits = 16}, two)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, or an earlier case's line would satisfy the check.
        log.Clear();
        EXPECT_EQ(AudioClip::FromWav("broken", c.bytes), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "[Audio] broken: "));
    }
}

TEST(AudioClipTest, LoadedClipIsNamedAfterItsFile) {
    auto path = std::filesystem::temp_directory_path() / "holvane-Jump.wav";
    {
        auto bytes = Wav({.rate = 22050}, std::vector<uint8_t>(22050 * 2, 0));
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before it is loaded.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    auto clip = AudioClip::LoadWav(path);
    std::filesystem::remove(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "holvane-Jump");
    EXPECT_FLOAT_EQ(clip->Length(), 1.0f);

    LogCapture log;
    EXPECT_EQ(AudioClip::LoadWav(path), nullptr);
    EXPECT_TRUE(log.Contains("cannot open"));
}
