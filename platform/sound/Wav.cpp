/*
 * Turns WAV bytes into interleaved 16-bit samples and back. loadWavFile() bounds the file size,
 * reads the file whole and hands it to parseWav(), which walks the chunks, checks the format and
 * converts each sample with sampleAt(). Failures come back as an empty optional with the reason in
 * error. encodeWav() goes the other way, in 16-bit PCM only.
 */
#include "platform/sound/Pcm.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace platform {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::uintmax_t kMaxFileSize = 256u << 20;

// Reads little-endian whatever the host's order; the bytes are widened before the shift, so a high
// top byte does not shift into a sign bit.
std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

// Reduces a sample to 16 bits. 8-bit samples are unsigned around 128, so 0 gives -32768 and 255
// gives 32512; 24-bit ones lose their lowest byte. The default case is 32 bits wide, the only
// other width parseWav() lets through.
std::int16_t sampleAt(const unsigned char* p, int bits, bool isFloat) {
    switch (bits) {
        case 8: return std::int16_t((int(p[0]) - 128) << 8);
        case 16: return std::int16_t(le16(p));
        case 24: return std::int16_t(p[1] | p[2] << 8);
        default: {
            std::uint32_t raw = le32(p);
            if (!isFloat) return std::int16_t(raw >> 16);
            float f;
            std::memcpy(&f, &raw, sizeof f);
            // NaN would pass through the clamp, and lround has no defined result for it.
            if (std::isnan(f)) return 0;
            return std::int16_t(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
        }
    }
}

void put16(std::string& out, std::uint16_t v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, std::uint16_t(v & 0xFFFF));
    put16(out, std::uint16_t(v >> 16));
}

}  // namespace

std::optional<PcmData> parseWav(std::string_view bytes, std::string& error) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        error = "not a WAV file";
        return std::nullopt;
    }
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    bool haveFormat = false;
    const unsigned char* samples = nullptr;
    std::size_t sampleBytes = 0;

    for (std::size_t pos = 12; pos + 8 <= size;) {
        const unsigned char* chunk = data + pos;
        std::size_t chunkSize = le32(chunk + 4);
        // The chunk's header may claim more bytes than are left, so reads from its body are
        // bounded by this.
        std::size_t available = std::min(chunkSize, size - pos - 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (available < 16) break;
            format = le16(chunk + 8);
            channels = le16(chunk + 10);
            rate = le32(chunk + 12);
            bits = le16(chunk + 22);
            // The extensible form keeps the real format in the first two bytes of its subformat,
            // 24 bytes into the chunk's body.
            if (format == kFormatExtensible && available >= 26) format = le16(chunk + 32);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The walk ends at the samples, so the format chunk has to come before them.
            samples = chunk + 8;
            sampleBytes = available;  // a cut-off file keeps what it has
            break;
        }
        // Chunks are padded to an even length: one of 5 bytes moves pos on by 14.
        pos += 8 + chunkSize + (chunkSize & 1);
    }
    if (!haveFormat || !samples) {
        error = "no format or no data chunk";
        return std::nullopt;
    }
    bool isFloat = format == kFormatFloat && bits == 32;
    bool isInt = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!isFloat && !isInt) {
        error = "unsupported sample format " + std::to_string(format) + "/" + std::to_string(bits);
        return std::nullopt;
    }
    if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000) {
        error = "unsupported layout: " + std::to_string(channels) + " channels at " +
                std::to_string(rate) + " Hz";
        return std::nullopt;
    }
    const std::size_t bytesPerSample = bits / 8;
    // The checks above rule out a zero divisor. A partial frame at the end is dropped: 10 bytes of
    // 16-bit stereo make 2 frames.
    const std::size_t frames = sampleBytes / (bytesPerSample * channels);
    PcmData pcm;
    pcm.sampleRate = int(rate);
    pcm.channels = channels;
    pcm.samples.resize(frames * channels);
    for (std::size_t i = 0; i < pcm.samples.size(); ++i)
        pcm.samples[i] = sampleAt(samples + i * bytesPerSample, bits, isFloat);
    return pcm;
}

std::optional<PcmData> loadWavFile(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    // Checked before the read, so an oversized file is not pulled into memory.
    if (size > kMaxFileSize) {
        error = "larger than " + std::to_string(kMaxFileSize) + " bytes";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    // A failed open sets failbit without eofbit and ends here.
    if (!in && !in.eof()) {
        error = "cannot read";
        return std::nullopt;
    }
    return parseWav(bytes, error);
}

std::string encodeWav(const PcmData& pcm) {
    const std::uint32_t dataBytes = std::uint32_t(pcm.frames() * pcm.channels * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out the first 8 bytes of the 44-byte header: 100 bytes of samples give
    // 136 here and a file of 144.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, kFormatPcm);
    put16(out, std::uint16_t(pcm.channels));
    put32(out, std::uint32_t(pcm.sampleRate));
    put32(out, std::uint32_t(pcm.sampleRate * pcm.channels * 2));
    put16(out, std::uint16_t(pcm.channels * 2));
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (std::size_t i = 0; i < pcm.frames() * pcm.channels; ++i)
        put16(out, std::uint16_t(pcm.samples[i]));
    return out;
}

}  // namespace platform
