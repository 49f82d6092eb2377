/*
 * Writes a buffer as a WAV file: a 44-byte header, then the samples, with integers put out low
 * byte first whatever the machine's own byte order.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace soundgen {

namespace {
void put32(std::ofstream& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(char((v >> (8 * i)) & 0xff));
}
void put16(std::ofstream& out, uint16_t v) {
    out.put(char(v & 0xff));
    out.put(char(v >> 8));
}
}  // namespace

bool writeWav(const std::string& path, const Buffer& samples, int sampleRate) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    out.write("RIFF", 4);
    // Counts what follows this field: one second at 22050 Hz has 44100 data bytes, giving 44136.
    put32(out, 36 + dataBytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, uint32_t(sampleRate));
    put32(out, uint32_t(sampleRate * 2));
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (float s : samples) {
        // Without the clamp, louder samples would wrap to the opposite sign in the 16-bit cast.
        const float c = std::clamp(s, -1.0f, 1.0f);
        put16(out, uint16_t(int16_t(std::lround(c * 32767.0f))));
    }
    return bool(out);
}

}  // namespace soundgen
