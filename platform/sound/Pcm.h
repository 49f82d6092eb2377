#pragma once
// Sound samples in memory and their WAV file form.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Signed 16-bit samples, interleaved by channel.
struct PcmData {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples;

    std::size_t frames() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
    double lengthMs() const { return sampleRate > 0 ? frames() * 1000.0 / sampleRate : 0; }
};

// Reads a RIFF/WAVE file of integer PCM (8, 16, 24 or 32 bits) or 32-bit float samples, any
// channel count up to 8. Returns nothing and sets `error` for anything else or a damaged file.
std::optional<PcmData> parseWav(std::string_view bytes, std::string& error);
std::optional<PcmData> loadWavFile(const std::filesystem::path& file, std::string& error);

// The canonical 16-bit PCM WAV form of the samples.
std::string encodeWav(const PcmData& pcm);

}  // namespace platform
