#pragma once
// A decoded sound: 16-bit PCM, mono or stereo, interleaved. Clips are shared and immutable;
// backends cache their own copy by Serial(). The store loads them from .wav files.
#include "engine/core/Resource.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip final : public Resource {
public:
    // Null (with an "[Audio] ..." log line) when the bytes are not a WAV file this reader knows:
    // PCM 8, 16, 24 or 32 bits or 32-bit float, mono or stereo.
    static std::shared_ptr<AudioClip> FromWav(std::string name, std::span<const uint8_t> bytes);
    // The clip is named after the file, without folder or extension.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path);
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<int16_t> samples);

    // The file's name; for a clip made in code, the name it was given.
    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    size_t FrameCount() const { return _samples.size() / static_cast<size_t>(_channels); }
    // Seconds at pitch 1.
    float Length() const { return static_cast<float>(FrameCount()) / static_cast<float>(_sampleRate); }
    const std::vector<int16_t>& Samples() const { return _samples; }
    uint64_t Serial() const { return _serial; }

private:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);

    std::string _name;
    int _sampleRate;
    int _channels;
    std::vector<int16_t> _samples;
    uint64_t _serial;
};

} // namespace engine
