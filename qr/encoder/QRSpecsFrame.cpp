// The function patterns of a symbol and the per-version frame cache.
#include "qr/encoder/QRSpecs.h"

#include <zlib.h>
#include <algorithm>
#include <memory>

namespace qr {
namespace {

// Each of these values has 0x80 set, which tells function modules from the zeros of a fresh frame.
// Bit 0 is the colour, 1 for dark, so a colour can be combined in with an OR.
constexpr uint8_t FINDER_LIGHT = 0xC0, FINDER_DARK = 0xC1;
constexpr uint8_t ALIGN_LIGHT = 0xA0, ALIGN_DARK = 0xA1;
constexpr uint8_t TIMING = 0x90;
constexpr uint8_t FORMAT_RESERVED = 0x84;
constexpr uint8_t VERSION_INFO = 0x88;
constexpr uint8_t DARK_MODULE = 0x81;

// Built on first use per version and kept for the process.
std::vector<std::unique_ptr<QRFrame>>& frames() {
    // Indexed by version directly, with slot 0 left empty. The vector keeps its size and the
    // frames sit behind pointers, so an address once handed out stays valid.
    static std::vector<std::unique_ptr<QRFrame>> cache(QRSpecs::QRSPEC_VERSION_MAX + 1);
    return cache;
}

// Draws a square of rings: ring 0 outermost. `ringDark` tells each ring's colour.
void putRings(QRFrame& frame, int top, int left, int size, uint8_t light, uint8_t dark,
              const bool* ringDark) {
    for (int dy = 0; dy < size; ++dy) {
        for (int dx = 0; dx < size; ++dx) {
            // The distance to the nearest edge. In a square of 7, row 1, column 3 lies in ring 1.
            // ringDark needs an entry for each ring: four for size 7, three for size 5.
            int ring = std::min(std::min(dy, dx), std::min(size - 1 - dy, size - 1 - dx));
            frame[size_t(top + dy)][size_t(left + dx)] = ringDark[ring] ? dark : light;
        }
    }
}

}  // namespace

QRFrame* QRSpecs::newFrame(int version) {
    if (version < 1 || version > QRSPEC_VERSION_MAX) return nullptr;
    // Later calls for a version return the same object, including whatever has been written into
    // it since.
    auto& cached = frames()[size_t(version)];
    if (!cached) cached = std::make_unique<QRFrame>(createFrame(version));
    return cached.get();
}

// Takes the top left corner. The rings make a dark border, a light ring and a 3 by 3 dark core;
// the light separator around it is left to createFrame.
QRFrame& QRSpecs::putFinderPattern(QRFrame& frame, int row, int col) {
    static const bool rings[] = {true, false, true, true};
    putRings(frame, row, col, 7, FINDER_LIGHT, FINDER_DARK, rings);
    return frame;
}

// Takes the centre, unlike putFinderPattern, hence the shift by 2 to reach the corner.
QRFrame& QRSpecs::putAlignmentMarker(QRFrame& frame, int row, int col) {
    static const bool rings[] = {true, false, true};
    putRings(frame, row - 2, col - 2, 5, ALIGN_LIGHT, ALIGN_DARK, rings);
    return frame;
}

QRFrame& QRSpecs::putAlignmentPattern(int version, QRFrame& frame, int width) {
    if (version < 2) return frame;
    auto [first, second] = alignmentPattern(version);
    int d = second - first;
    // n is the number of coordinates per axis, counting the 6. Versions 2 to 6 have no third
    // coordinate, so d is negative and one marker is enough. Version 7 has width 45 and
    // coordinates 22 and 38: (45 - 22) / 16 + 2 = 3.
    int n = d < 0 ? 2 : (width - first) / d + 2;
    if (n == 2) return putAlignmentMarker(frame, first, first);
    // Markers on row 6 and column 6. The loop stops one coordinate early because the last one,
    // like (6, 6), would fall on a finder pattern.
    for (int i = 0, c = first; i < n - 2; ++i, c += d) {
        putAlignmentMarker(frame, 6, c);
        putAlignmentMarker(frame, c, 6);
    }
    for (int i = 0, r = first; i < n - 1; ++i, r += d)
        for (int j = 0, c = first; j < n - 1; ++j, c += d) putAlignmentMarker(frame, r, c);
    return frame;
}

// Draws the patterns in an order that matters, since later ones overwrite earlier ones where they
// meet. Cells left at 0 are the data modules.
QRFrame QRSpecs::createFrame(int version) {
    const int w = getCapacity(version).width;
    QRFrame frame(size_t(w), std::vector<uint8_t>(size_t(w), 0));
    auto at = [&](int row, int col) -> uint8_t& { return frame[size_t(row)][size_t(col)]; };

    putFinderPattern(frame, 0, 0);
    putFinderPattern(frame, w - 7, 0);
    putFinderPattern(frame, 0, w - 7);

    // The light separators: this loop draws the vertical strips, the next one the horizontal
    // strips with the corners.
    for (int y = 0; y < 7; ++y) {
        at(y, 7) = FINDER_LIGHT;
        at(y, w - 8) = FINDER_LIGHT;
        at(w - 7 + y, 7) = FINDER_LIGHT;
    }
    for (int x = 0; x < 8; ++x) {
        at(7, x) = FINDER_LIGHT;
        at(7, w - 8 + x) = FINDER_LIGHT;
        at(w - 8, x) = FINDER_LIGHT;
    }

    // Reserves both copies of the format information with light modules; the real bits depend on
    // mask and level, which are not known here.
    for (int x = 0; x <= 8; ++x) at(8, x) = FORMAT_RESERVED;
    for (int x = 0; x < 8; ++x) at(8, w - 8 + x) = FORMAT_RESERVED;
    for (int y = 0; y < 8; ++y) at(y, 8) = FORMAT_RESERVED;
    for (int y = 0; y < 8; ++y) at(w - 8 + y, 8) = FORMAT_RESERVED;

    // Replaces the reserved cells at (6, 8) and (8, 6), so it has to follow the format loops. Odd
    // i is dark, which starts and ends each line dark.
    for (int i = 1; i <= w - 16; ++i) {
        at(6, 7 + i) = uint8_t(TIMING | (i & 1));
        at(7 + i, 6) = uint8_t(TIMING | (i & 1));
    }

    // After the timing lines, so that markers crossing them keep their own values.
    putAlignmentPattern(version, frame, w);

    if (version >= 7) {
        // 18 bits, lowest first, in a block of 3 rows by 6 columns above the lower left finder.
        // The shifts use v up, so it is loaded again for the transposed copy at the upper right.
        unsigned v = getVersionPattern(version);
        for (int x = 0; x < 6; ++x)
            for (int y = 0; y < 3; ++y, v >>= 1)
                at(w - 11 + y, x) = uint8_t(VERSION_INFO | (v & 1));
        v = getVersionPattern(version);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 3; ++x, v >>= 1)
                at(y, w - 11 + x) = uint8_t(VERSION_INFO | (v & 1));
    }

    // Comes last because the format loop has marked this cell as reserved and light.
    at(w - 8, 8) = DARK_MODULE;
    return frame;
}

// Layout before compression: "QRF1", the row count, then per row its length and its bytes
// (counts as 32-bit big-endian).
std::vector<uint8_t> QRSpecs::serial(const QRFrame& frame) {
    std::vector<uint8_t> raw = {'Q', 'R', 'F', '1'};
    auto put32 = [&](uint32_t n) {
        for (int shift = 24; shift >= 0; shift -= 8) raw.push_back(uint8_t(n >> shift));
    };
    put32(uint32_t(frame.size()));
    for (const auto& row : frame) {
        put32(uint32_t(row.size()));
        raw.insert(raw.end(), row.begin(), row.end());
    }
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<uint8_t> out(size);
    // compress replaces size, so far the worst case, with the real length, and out is then cut to
    // it.
    if (compress(out.data(), &size, raw.data(), uLong(raw.size())) != Z_OK) return {};
    out.resize(size);
    return out;
}

QRFrame QRSpecs::unserial(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return {};
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return {};
    std::vector<uint8_t> raw;
    uint8_t chunk[16384];
    zs.next_in = const_cast<Bytef*>(bytes.data());
    zs.avail_in = uInt(bytes.size());
    int rc = Z_OK;
    // A frame is at most 177 rows of 177 bytes; anything far larger is not one of ours.
    const size_t limit = 1 << 20;
    // Passing the limit leaves rc at Z_OK and cut-off input ends in an error code, so the test for
    // Z_STREAM_END rejects both.
    while (rc == Z_OK && raw.size() <= limit) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        raw.insert(raw.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) return {};

    size_t pos = 0;
    auto get32 = [&](uint32_t& n) {
        // pos never passes raw.size(), so the subtraction cannot wrap.
        if (raw.size() - pos < 4) return false;
        n = uint32_t(raw[pos]) << 24 | uint32_t(raw[pos + 1]) << 16 | uint32_t(raw[pos + 2]) << 8 |
            raw[pos + 3];
        pos += 4;
        return true;
    };
    uint32_t rows = 0;
    if (raw.size() < 4 || std::string(raw.begin(), raw.begin() + 4) != "QRF1") return {};
    pos = 4;
    // Bounds the row count before reserve, so a damaged count cannot ask for a huge allocation.
    if (!get32(rows) || rows > raw.size()) return {};
    QRFrame frame;
    frame.reserve(rows);
    for (uint32_t r = 0; r < rows; ++r) {
        uint32_t n = 0;
        if (!get32(n) || raw.size() - pos < n) return {};
        frame.emplace_back(raw.begin() + long(pos), raw.begin() + long(pos + n));
        pos += n;
    }
    // Bytes left over after the last row also make the input invalid.
    if (pos != raw.size()) return {};
    return frame;
}

}  // namespace qr
