#pragma once
// Writes 16-bit mono PCM WAV files.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace sfx {

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate);
// Leaves a file that already holds these bytes untouched, so its time stamp stays.
bool WriteIfChanged(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

} // namespace sfx
