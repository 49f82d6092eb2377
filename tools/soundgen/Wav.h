#pragma once
// 16-bit PCM mono WAV output.
#include <string>
#include <vector>

namespace soundgen {

constexpr int kSampleRate = 22050;

using Buffer = std::vector<float>;

// Writes samples in -1..1 (clipped) as a mono 16-bit WAV file; false when the file cannot be
// written.
bool writeWav(const std::string& path, const Buffer& samples, int sampleRate = kSampleRate);

}  // namespace soundgen
