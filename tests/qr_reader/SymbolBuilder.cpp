/*
 * Builds QR symbols from typed segments and turns them into pictures. Bits gathers mode, count and
 * data bits; padToCapacity packs them into code words, interleave cuts those into blocks and adds
 * the remainders from ecBytes, and placeSymbol draws the fixed patterns before filling the free
 * modules. buildSymbol chains these steps, which must all get the same version and level.
 * renderSymbol paints the matrix, and composeScene sets that picture scaled, turned and noisy into
 * a larger one, with the noise fixed by a seed.
 */
#include "SymbolBuilder.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

namespace qrtest {

namespace {

// The two widths passed in are those for versions 1 to 9 and for versions 10 to 26.
int countBits(int version, int small, int large) { return version < 10 ? small : large; }

// A character's position in the table is its value, so the text may hold only these 45 characters;
// lower-case letters are not among them.
int alnumValue(char c) {
    static const std::string table = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
    return int(table.find(c));
}

// Multiplication in the field of 256 elements through logarithms. The powers are stored twice in a
// row because two logarithms add up to at most 254 + 254 = 508, so mul needs no modulo. Zero has
// no logarithm, and mul answers it before looking at the tables.
struct Field {
    int exp[512];
    int log[256];
    Field() {
        int v = 1;
        for (int i = 0; i < 255; ++i) {
            exp[i] = exp[i + 255] = v;
            log[v] = i;
            v <<= 1;
            // Brings the value back to eight bits: 0x80 doubles to 0x100, which becomes 0x1d.
            if (v & 0x100) v ^= 0x11d;
        }
    }
    int mul(int a, int b) const { return a && b ? exp[log[a] + log[b]] : 0; }
};
const Field kField;

// Remainder of a binary polynomial division, where subtraction is XOR. Each set bit from the top
// down is cleared by the divisor shifted under it. For version 7 with 0x1F25, 0x7000 ^ 0x7C94
// leaves 0x0C94 after one step, already below bit 12.
int bchRemainder(int value, int poly, int polyDegree) {
    int v = value << polyDegree;
    for (int bit = 31; bit >= polyDegree; --bit)
        if (v & (1 << bit)) v ^= poly << (bit - polyDegree);
    return v;
}

// Here i is the row and j the column, so placeSymbol passes y first. True means the data module is
// inverted.
bool masked(int mask, int i, int j) {
    switch (mask) {
        case 0: return (i + j) % 2 == 0;
        case 1: return i % 2 == 0;
        case 2: return j % 3 == 0;
        case 3: return (i + j) % 3 == 0;
        case 4: return (i / 2 + j / 3) % 2 == 0;
        case 5: return (i * j) % 2 + (i * j) % 3 == 0;
        case 6: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
        default: return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
    }
}

// Centre coordinates along either axis; the patterns sit at all their pairs except those under
// finders. The three-centre formula fits versions 7 to 13, for example 6, 22 and 38 in version 7.
std::vector<int> alignmentCentres(int version) {
    if (version == 1) return {};
    const int n = 4 * version + 17;
    if (version < 7) return {6, n - 7};
    return {6, 2 * version + 8, 4 * version + 10};
}

}  // namespace

// The highest of the count bits goes first, so put(5, 4) appends 0, 1, 0, 1. Bits above the count
// are dropped.
void Bits::put(int value, int count) {
    for (int i = count - 1; i >= 0; --i) bits.push_back((value >> i) & 1);
}

void Bits::numeric(const std::string& digits, int version) {
    put(0b0001, 4);
    put(int(digits.size()), countBits(version, 10, 12));
    for (size_t i = 0; i < digits.size(); i += 3) {
        const std::string group = digits.substr(i, 3);
        // Three digits take 10 bits, a remaining pair 7 and a single digit 4. The width follows
        // the group's length and not its value, so "007" still takes 10 bits and keeps its zeros.
        put(std::stoi(group), group.size() == 3 ? 10 : group.size() == 2 ? 7 : 4);
    }
}

void Bits::alphanumeric(const std::string& text, int version) {
    put(0b0010, 4);
    put(int(text.size()), countBits(version, 9, 11));
    // A pair shares 11 bits: "AB" is 10 * 45 + 11 = 461. Testing i + 1 against the size also keeps
    // an empty text from underflowing.
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        put(alnumValue(text[i]) * 45 + alnumValue(text[i + 1]), 11);
    if (text.size() % 2) put(alnumValue(text.back()), 6);
}

void Bits::bytes(const std::string& raw, int version) {
    put(0b0100, 4);
    // The count is in bytes, so a UTF-8 character of several bytes counts several times.
    put(int(raw.size()), countBits(version, 8, 16));
    for (unsigned char c : raw) put(c, 8);
}

void Bits::kanji(const std::vector<int>& pairs, int version) {
    put(0b1000, 4);
    put(int(pairs.size()), countBits(version, 8, 10));
    for (int p : pairs) {
        // Closes the gap between the two ranges, then packs the bytes in base 0xC0: 0x8260 gives
        // 0x0120 and so 1 * 192 + 32 = 224. The top value 0xEBBF gives 8191, the largest that fits
        // 13 bits.
        const int v = p - (p <= 0x9FFC ? 0x8140 : 0xC140);
        put((v >> 8) * 0xC0 + (v & 0xFF), 13);
    }
}

std::vector<int> padToCapacity(const Bits& in, int version, LevelBits level) {
    const int capacity = qr::blockLayout(version, level)->dataWords();
    std::vector<int> bits = in.bits;
    if (int(bits.size()) > capacity * 8) throw std::length_error("segments exceed the capacity");
    // The terminator is cut short when fewer than four bits are left. Filling up to a whole byte
    // afterwards cannot pass the capacity, which is itself a whole number of bytes.
    for (int i = 0; i < 4 && int(bits.size()) < capacity * 8; ++i) bits.push_back(0);
    while (bits.size() % 8) bits.push_back(0);
    std::vector<int> bytes;
    for (size_t i = 0; i < bits.size(); i += 8) {
        int v = 0;
        for (size_t k = 0; k < 8; ++k) v = (v << 1) | bits[i + k];
        bytes.push_back(v);
    }
    // Pad bytes alternate and start with 0xEC, so three missing words become 0xEC, 0x11, 0xEC.
    for (bool alt = false; int(bytes.size()) < capacity; alt = !alt) bytes.push_back(alt ? 0x11 : 0xEC);
    return bytes;
}

std::vector<int> ecBytes(const std::vector<int>& data, int ecCount) {
    std::vector<int> gen{1};  // highest power first
    // Multiplies (x + a^i) for i from 0 to ecCount - 1, where a is 2 in the field. For ecCount = 2
    // the result is {1, 3, 2}.
    for (int i = 0; i < ecCount; ++i) {
        std::vector<int> next(gen.size() + 1, 0);
        for (size_t k = 0; k < gen.size(); ++k) {
            next[k] ^= gen[k];
            next[k + 1] ^= kField.mul(gen[k], kField.exp[i]);
        }
        gen = next;
    }
    std::vector<int> rem(size_t(ecCount), 0);
    for (int d : data) {
        // Long division with rem as a shift register. The leading coefficient of gen is 1 and only
        // cancels the word shifted out, so the loop starts from the second one.
        const int factor = d ^ rem[0];
        rem.erase(rem.begin());
        rem.push_back(0);
        for (int k = 0; k < ecCount; ++k) rem[size_t(k)] ^= kField.mul(gen[size_t(k) + 1], factor);
    }
    return rem;
}

std::vector<int> interleave(const std::vector<int>& data, int version, LevelBits level) {
    const qr::BlockLayout b = *qr::blockLayout(version, level);
    std::vector<std::vector<int>> blocks, ecs;
    size_t at = 0;
    for (int i = 0; i < b.blocks(); ++i) {
        const int count = i < b.blocks1 ? b.data1 : b.data2;
        // data must hold the words of all blocks together, since the ranges are cut out without a
        // check.
        blocks.emplace_back(data.begin() + long(at), data.begin() + long(at + size_t(count)));
        at += size_t(count);
        ecs.push_back(ecBytes(blocks.back(), b.ecPerBlock));
    }
    std::vector<int> out;
    // Takes one word from each block in turn, and shorter blocks drop out once used up: blocks of
    // 2 and 3 words give a0 b0 a1 b1 b2.
    for (size_t i = 0; i < size_t(std::max(b.data1, b.data2)); ++i)
        for (const auto& block : blocks)
            if (i < block.size()) out.push_back(block[i]);
    for (size_t i = 0; i < size_t(b.ecPerBlock); ++i)
        for (const auto& ec : ecs) out.push_back(ec[i]);
    return out;
}

// The order of drawing matters. Each fixed pattern marks its modules as reserved, and the data
// loop at the end fills, and masks, only what is left. The matrix is indexed by row first, while
// set takes x first.
ModuleMatrix placeSymbol(const std::vector<int>& codewords, int version, LevelBits level,
                         int mask) {
    const int n = 4 * version + 17;
    ModuleMatrix m(size_t(n), std::vector<int>(size_t(n), 0));
    std::vector<std::vector<bool>> reserved(size_t(n), std::vector<bool>(size_t(n), false));
    auto set = [&](int x, int y, int dark) {
        m[size_t(y)][size_t(x)] = dark;
        reserved[size_t(y)][size_t(x)] = true;
    };
    // Finders and separators.
    for (auto [fx, fy] : {std::pair{0, 0}, {n - 7, 0}, {0, n - 7}}) {
        for (int dy = -1; dy <= 7; ++dy) {
            for (int dx = -1; dx <= 7; ++dx) {
                const int x = fx + dx, y = fy + dy;
                if (x < 0 || y < 0 || x >= n || y >= n) continue;
                // Distance from the finder's centre in square rings: 0 and 1 are the dark core, 2
                // the light ring, 3 the dark ring and 4 the light separator.
                const int ax = std::max(std::abs(dx - 3), std::abs(dy - 3));
                set(x, y, ax == 2 || ax == 4 ? 0 : ax <= 3 ? 1 : 0);
            }
        }
    }
    // Alignment patterns.
    const auto centres = alignmentCentres(version);
    for (int cy : centres) {
        for (int cx : centres) {
            // Skips centres that fall on a finder. Timing must come later: in version 7 the centre
            // (22, 6) lies on the timing row, and would be skipped too if that row were already
            // reserved.
            if (reserved[size_t(cy)][size_t(cx)]) continue;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    set(cx + dx, cy + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
        }
    }
    // Timing.
    for (int i = 8; i < n - 8; ++i) {
        set(i, 6, i % 2 == 0);
        set(6, i, i % 2 == 0);
    }
    // Format information, both copies, and the dark module.
    const int levelBits = int(level);
    const int format5 = (levelBits << 3) | mask;
    // Without the final XOR, level bits 0 with mask 0 would give fifteen light modules.
    const int format = ((format5 << 10) | bchRemainder(format5, 0x537, 10)) ^ 0x5412;
    static constexpr int kFirst[15][2] = {{8, 0}, {8, 1}, {8, 2}, {8, 3}, {8, 4},
                                          {8, 5}, {8, 7}, {8, 8}, {7, 8}, {5, 8},
                                          {4, 8}, {3, 8}, {2, 8}, {1, 8}, {0, 8}};
    for (int i = 0; i < 15; ++i) {
        const int bit = (format >> i) & 1;
        set(kFirst[i][0], kFirst[i][1], bit);
        // The second copy runs leftwards from the right edge along row 8 for bits 0 to 7, then
        // down column 8 to the bottom edge for bits 8 to 14.
        if (i < 8)
            set(n - 1 - i, 8, bit);
        else
            set(8, n - 15 + i, bit);
    }
    set(8, n - 8, 1);
    // Version information.
    if (version >= 7) {
        // Six version bits and twelve check bits fill two 6 by 3 areas that mirror each other
        // across the diagonal; version 7 gives 0x7C94.
        const int info = (version << 12) | bchRemainder(version, 0x1F25, 12);
        for (int i = 0; i < 6; ++i) {
            for (int j = 0; j < 3; ++j) {
                const int v = (info >> (i * 3 + j)) & 1;
                set(i, n - 11 + j, v);
                set(n - 11 + j, i, v);
            }
        }
    }
    // Data, in the zigzag from the bottom-right corner.
    size_t bitIndex = 0;
    const size_t totalBits = codewords.size() * 8;
    bool up = true;
    for (int right = n - 1; right > 0; right -= 2) {
        // Column 6 is vertical timing, so the pairs left of it shift by one: 8 and 7 are followed
        // by 5 and 4.
        if (right == 6) --right;
        for (int k = 0; k < n; ++k) {
            const int y = up ? n - 1 - k : k;
            for (int x : {right, right - 1}) {
                if (reserved[size_t(y)][size_t(x)]) continue;
                int dark = 0;
                // Modules left after the last code word hold 0 but are masked like the others.
                if (bitIndex < totalBits) {
                    dark = (codewords[bitIndex / 8] >> (7 - bitIndex % 8)) & 1;
                    ++bitIndex;
                }
                m[size_t(y)][size_t(x)] = dark ^ (masked(mask, y, x) ? 1 : 0);
            }
        }
        up = !up;
    }
    return m;
}

ModuleMatrix buildSymbol(const Bits& bits, int version, LevelBits level, int mask) {
    return placeSymbol(interleave(padToCapacity(bits, version, level), version, level), version,
                       level, mask);
}

platform::BitmapDataPtr renderSymbol(const ModuleMatrix& m, int moduleSize, int border) {
    const int n = int(m.size());
    // A 21-module symbol at 4 pixels a module with a border of 4 is (21 + 8) * 4 = 116 pixels
    // wide.
    const int side = (n + 2 * border) * moduleSize;
    auto bmp = std::make_shared<platform::BitmapData>(side, side, false, 0xFFFFFFFF);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (m[size_t(y)][size_t(x)] == 1)
                bmp->fillRect({double((x + border) * moduleSize), double((y + border) * moduleSize),
                               double(moduleSize), double(moduleSize)},
                              0xFF000000);
    return bmp;
}

namespace {

void addNoise(platform::BitmapData& bmp, int amplitude, unsigned seed) {
    if (amplitude <= 0) return;
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> d(-amplitude, amplitude);
    for (uint32_t& p : bmp.pixels()) {
        // One offset serves all three channels of a pixel, so the noise is grey and shifts no hue
        // unless a channel clamps.
        const int delta = d(rng);
        uint32_t out = 0xFF000000;
        for (int shift : {16, 8, 0})
            out |= uint32_t(std::clamp(int((p >> shift) & 0xFF) + delta, 0, 255)) << shift;
        p = out;
    }
    bmp.touch();
}

}  // namespace

platform::BitmapDataPtr composeScene(const platform::BitmapData& symbol, const Scene& s) {
    auto pic = std::make_shared<platform::BitmapData>(s.width, s.height, false, s.background);
    // The symbol's centre goes to the origin first, so that scaling and turning act about it; only
    // then does it move to its place in the scene.
    platform::Matrix m = platform::Matrix::translation(-symbol.width() / 2.0,
                                                       -symbol.height() / 2.0);
    m.scale(s.scale, s.scale);
    m.rotate(s.angleDeg * M_PI / 180);
    m.translate(s.centreX, s.centreY);
    pic->draw(symbol, m, true);
    addNoise(*pic, s.noise, s.seed);
    return pic;
}

platform::BitmapDataPtr noisePicture(int width, int height, unsigned seed) {
    auto pic = std::make_shared<platform::BitmapData>(width, height, false, 0xFF808080);
    // Mid grey 128 with offsets from -128 to 128 spans the whole range; 256 is clamped to 255.
    addNoise(*pic, 128, seed);
    return pic;
}

}  // namespace qrtest
