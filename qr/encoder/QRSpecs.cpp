/*
 * Answers questions about a symbol from constant tables: its size, how many codewords it holds,
 * how they are split into blocks, how wide the count field is, and which format and version words
 * it carries. Most capacity questions go through rowOf, which checks the version before the table
 * is touched. Levels are indexes 0 to 3 in the order L, M, Q, H. Some lookups throw
 * std::out_of_range for a bad argument while others return 0, so callers have to know which kind
 * they use.
 */
#include "qr/encoder/QRSpecs.h"

#include "qr/encoder/QRConstants.h"

#include <stdexcept>

namespace qr {
namespace {

// The remainder is what is left of the data area after whole codewords. Version 2 has 359 free
// modules; 44 codewords take 352 of them and 7 remain.
struct CapacityRow {
    int width;
    int words;
    unsigned remainder;
    std::array<int, 4> ec;
};

// Per version: width, total codewords, remainder bits, error-correction codewords for L, M, Q, H.
const CapacityRow capacity[QRSpecs::QRSPEC_VERSION_MAX + 1] = {
    {0, 0, 0, {0, 0, 0, 0}},
    {21, 26, 0, {7, 10, 13, 17}},
    {25, 44, 7, {10, 16, 22, 28}},
    {29, 70, 7, {15, 26, 36, 44}},
    {33, 100, 7, {20, 36, 52, 64}},
    {37, 134, 7, {26, 48, 72, 88}},
    {41, 172, 7, {36, 64, 96, 112}},
    {45, 196, 0, {40, 72, 108, 130}},
    {49, 242, 0, {48, 88, 132, 156}},
    {53, 292, 0, {60, 110, 160, 192}},
    {57, 346, 0, {72, 130, 192, 224}},
    {61, 404, 0, {80, 150, 224, 264}},
    {65, 466, 0, {96, 176, 260, 308}},
    {69, 532, 0, {104, 198, 288, 352}},
    {73, 581, 3, {120, 216, 320, 384}},
    {77, 655, 3, {132, 240, 360, 432}},
    {81, 733, 3, {144, 280, 408, 480}},
    {85, 815, 3, {168, 308, 448, 532}},
    {89, 901, 3, {180, 338, 504, 588}},
    {93, 991, 3, {196, 364, 546, 650}},
    {97, 1085, 3, {224, 416, 600, 700}},
    {101, 1156, 4, {224, 442, 644, 750}},
    {105, 1258, 4, {252, 476, 690, 816}},
    {109, 1364, 4, {270, 504, 750, 900}},
    {113, 1474, 4, {300, 560, 810, 960}},
    {117, 1588, 4, {312, 588, 870, 1050}},
    {121, 1706, 4, {336, 644, 952, 1110}},
    {125, 1828, 4, {360, 700, 1020, 1200}},
    {129, 1921, 3, {390, 728, 1050, 1260}},
    {133, 2051, 3, {420, 784, 1140, 1350}},
    {137, 2185, 3, {450, 812, 1200, 1440}},
    {141, 2323, 3, {480, 868, 1290, 1530}},
    {145, 2465, 3, {510, 924, 1350, 1620}},
    {149, 2611, 3, {540, 980, 1440, 1710}},
    {153, 2761, 3, {570, 1036, 1530, 1800}},
    {157, 2876, 0, {570, 1064, 1590, 1890}},
    {161, 3034, 0, {600, 1120, 1680, 1980}},
    {165, 3196, 0, {630, 1204, 1770, 2100}},
    {169, 3362, 0, {660, 1260, 1860, 2220}},
    {173, 3532, 0, {720, 1316, 1950, 2310}},
    {177, 3706, 0, {750, 1372, 2040, 2430}},
};

// Per version and level: blocks in group 1 and in group 2.
const int eccTable[QRSpecs::QRSPEC_VERSION_MAX + 1][4][2] = {
    {{0, 0}, {0, 0}, {0, 0}, {0, 0}},
    {{1, 0}, {1, 0}, {1, 0}, {1, 0}},
    {{1, 0}, {1, 0}, {1, 0}, {1, 0}},
    {{1, 0}, {1, 0}, {2, 0}, {2, 0}},
    {{1, 0}, {2, 0}, {2, 0}, {4, 0}},
    {{1, 0}, {2, 0}, {2, 2}, {2, 2}},
    {{2, 0}, {4, 0}, {4, 0}, {4, 0}},
    {{2, 0}, {4, 0}, {2, 4}, {4, 1}},
    {{2, 0}, {2, 2}, {4, 2}, {4, 2}},
    {{2, 0}, {3, 2}, {4, 4}, {4, 4}},
    {{2, 2}, {4, 1}, {6, 2}, {6, 2}},
    {{4, 0}, {1, 4}, {4, 4}, {3, 8}},
    {{2, 2}, {6, 2}, {4, 6}, {7, 4}},
    {{4, 0}, {8, 1}, {8, 4}, {12, 4}},
    {{3, 1}, {4, 5}, {11, 5}, {11, 5}},
    {{5, 1}, {5, 5}, {5, 7}, {11, 7}},
    {{5, 1}, {7, 3}, {15, 2}, {3, 13}},
    {{1, 5}, {10, 1}, {1, 15}, {2, 17}},
    {{5, 1}, {9, 4}, {17, 1}, {2, 19}},
    {{3, 4}, {3, 11}, {17, 4}, {9, 16}},
    {{3, 5}, {3, 13}, {15, 5}, {15, 10}},
    {{4, 4}, {17, 0}, {17, 6}, {19, 6}},
    {{2, 7}, {17, 0}, {7, 16}, {34, 0}},
    {{4, 5}, {4, 14}, {11, 14}, {16, 14}},
    {{6, 4}, {6, 14}, {11, 16}, {30, 2}},
    {{8, 4}, {8, 13}, {7, 22}, {22, 13}},
    {{10, 2}, {19, 4}, {28, 6}, {33, 4}},
    {{8, 4}, {22, 3}, {8, 26}, {12, 28}},
    {{3, 10}, {3, 23}, {4, 31}, {11, 31}},
    {{7, 7}, {21, 7}, {1, 37}, {19, 26}},
    {{5, 10}, {19, 10}, {15, 25}, {23, 25}},
    {{13, 3}, {2, 29}, {42, 1}, {23, 28}},
    {{17, 0}, {10, 23}, {10, 35}, {19, 35}},
    {{17, 1}, {14, 21}, {29, 19}, {11, 46}},
    {{13, 6}, {14, 23}, {44, 7}, {59, 1}},
    {{12, 7}, {12, 26}, {39, 14}, {22, 41}},
    {{6, 14}, {6, 34}, {46, 10}, {2, 64}},
    {{17, 4}, {29, 14}, {49, 10}, {24, 46}},
    {{4, 18}, {13, 32}, {48, 14}, {42, 32}},
    {{20, 4}, {40, 7}, {43, 22}, {10, 67}},
    {{19, 6}, {18, 31}, {34, 34}, {20, 61}},
};

// Count-indicator bits per mode, for versions 1-9, 10-26 and 27-40.
const std::array<int, 3> lengthTableBits[4] = {
    {10, 12, 14},
    {9, 11, 13},
    {8, 16, 16},
    {8, 10, 12},
};

// The second and third alignment coordinates; the rest follow at the same spacing.
const std::array<int, 2> alignmentTable[QRSpecs::QRSPEC_VERSION_MAX + 1] = {
    {0, 0}, {0, 0}, {18, 0}, {22, 0}, {26, 0}, {30, 0}, {34, 0}, {22, 38}, {24, 42}, {26, 46},
    {28, 50}, {30, 54}, {32, 58}, {34, 62}, {26, 46}, {26, 48}, {26, 50}, {30, 54}, {30, 56},
    {30, 58}, {34, 62}, {28, 50}, {26, 50}, {30, 54}, {28, 54}, {32, 58}, {30, 58}, {34, 62},
    {26, 50}, {30, 54}, {26, 52}, {30, 56}, {34, 60}, {30, 58}, {34, 62}, {30, 54}, {24, 50},
    {28, 54}, {32, 58}, {26, 54}, {30, 58}
};

// Version information words of versions 7 to 40.
const unsigned versionPattern[QRSpecs::QRSPEC_VERSION_MAX - 6] = {
    0x07C94, 0x085BC, 0x09A99, 0x0A4D3, 0x0BBF6, 0x0C762, 0x0D847, 0x0E60D, 0x0F928, 0x10B78,
    0x1145D, 0x12A17, 0x13532, 0x149A6, 0x15683, 0x168C9, 0x177EC, 0x18EC4, 0x191E1, 0x1AFAB,
    0x1B08E, 0x1CC1A, 0x1D33F, 0x1ED75, 0x1F250, 0x209D5, 0x216F0, 0x228BA, 0x2379F, 0x24B0B,
    0x2542E, 0x26A64, 0x27541, 0x28C69
};

// Format information per level (L, M, Q, H) and mask, already XORed with 101010000010010.
const unsigned formatInfo[4][8] = {
    {0x77C4, 0x72F3, 0x7DAA, 0x789D, 0x662F, 0x6318, 0x6C41, 0x6976},
    {0x5412, 0x5125, 0x5E7C, 0x5B4B, 0x45F9, 0x40CE, 0x4F97, 0x4AA0},
    {0x355F, 0x3068, 0x3F31, 0x3A06, 0x24B4, 0x2183, 0x2EDA, 0x2BED},
    {0x1689, 0x13BE, 0x1CE7, 0x19D0, 0x0762, 0x0255, 0x0D0C, 0x083B},
};

// Version 0 is accepted and yields the all-zero row, so a width or length of 0 comes back for it
// instead of an exception.
const CapacityRow& rowOf(int version) {
    if (version < 0 || version > QRSpecs::QRSPEC_VERSION_MAX)
        throw std::out_of_range("no capacity row for version " + std::to_string(version));
    return capacity[version];
}

}  // namespace

// ec binds to the row in the static table, so it stays valid for as long as the program runs, even
// in a copy of this object.
QRSpecCapacity::QRSpecCapacity(int version)
    : width(rowOf(version).width), words(rowOf(version).words),
      remainder(rowOf(version).remainder), ec(rowOf(version).ec) {}

QRSpecCapacity QRSpecs::getCapacity(int version) { return QRSpecCapacity(version); }

// Version 5 at level 2 gives 134 - 72 = 62. The at() call throws for a level outside 0 to 3; a
// negative one turns into a huge index and is caught the same way.
int QRSpecs::getDataLength(int version, int level) {
    QRSpecCapacity c = getCapacity(version);
    return c.words - c.ec.at(size_t(level));
}

int QRSpecs::getECCLength(int version, int level) {
    return getCapacity(version).ec.at(size_t(level));
}

int QRSpecs::getWidth(int version) { return getCapacity(version).width; }

unsigned QRSpecs::getRemainder(int version) { return getCapacity(version).remainder; }

// Tries the versions from small to large, so the first fit is the smallest. The size is in
// codewords, so mode and count headers must already be included. At level 0, 19 fits version 1 (26
// - 7), while 20 needs version 2 (44 - 10 = 34).
int QRSpecs::getMinimumVersion(int size, int level) {
    for (int version = 1; version <= QRSPEC_VERSION_MAX; ++version)
        if (getDataLength(version, level) >= size) return version;
    return -1;
}

// Picks the column of lengthTableBits. The borders are inclusive: 9 is still in the first range
// and 26 still in the second.
int QRSpecs::lengthRange(int version) {
    if (version <= 9) return 0;
    if (version <= 26) return 1;
    return 2;
}

// The mode number is itself the row index, so the table's row order must follow the mode
// constants.
const std::array<int, 3>& QRSpecs::lengthRow(int mode) {
    if (mode < 0 || mode > 3)
        throw std::out_of_range("no count indicator for mode " + std::to_string(mode));
    return lengthTableBits[mode];
}

int QRSpecs::lengthIndicator(int mode, int version) {
    // Structured append has no count field; returning here keeps it away from the table.
    if (mode == QRCodeEncodeType::QRCODE_ENCODE_STRUCTURE) return 0;
    return lengthRow(mode)[size_t(lengthRange(version))];
}

int QRSpecs::maximumWords(int mode, int version) {
    if (mode == QRCodeEncodeType::QRCODE_ENCODE_STRUCTURE) return 3;
    // The largest number the count field can hold: 10 bits for digits in version 1 give 1023.
    int words = (1 << lengthRow(mode)[size_t(lengthRange(version))]) - 1;
    // A kanji character takes two data entries but counts once, so version 1 allows 255
    // characters, or 510 entries.
    if (mode == QRCodeEncodeType::QRCODE_ENCODE_KANJI) words *= 2;
    return words;
}

// Fills in the block layout for a version and level. Blocks of group 2 hold one data codeword more
// than those of group 1, and both groups share the same parity length. Only the first five entries
// are written; a longer vector keeps its tail.
QREccSpec& QRSpecs::getEccSpec(int version, int level, QREccSpec& spec) {
    if (spec.size() < 5) spec.assign(5, 0);
    // Called for its range check alone, since eccTable is indexed directly below.
    rowOf(version);
    if (level < 0 || level > 3)
        throw std::out_of_range("no block layout for level " + std::to_string(level));
    int b1 = eccTable[version][level][0];
    int b2 = eccTable[version][level][1];
    int data = getDataLength(version, level);
    int ecc = getECCLength(version, level);
    // With a single group the data divides evenly: version 1 at level 3 gives one block of 9 data
    // and 17 parity codewords.
    if (b2 == 0) {
        spec[0] = b1;
        spec[1] = b1 ? data / b1 : 0;  // version 0 has no blocks
        spec[2] = b1 ? ecc / b1 : 0;
        spec[3] = 0;
        spec[4] = 0;
    } else {
        // Version 5 at level 2 has 2 + 2 blocks for 62 data and 72 parity codewords: {2, 15, 18,
        // 2, 16}, and 2 * 15 + 2 * 16 is 62 again. This adds up only while data % n equals b2, so
        // a change to one table has to be matched in the other.
        int n = b1 + b2;
        spec[0] = b1;
        spec[1] = data / n;
        spec[2] = ecc / n;
        spec[3] = b2;
        spec[4] = data / n + 1;
    }
    return spec;
}

QREccSpec QRSpecs::getEccSpec(int version, int level) {
    QREccSpec spec;
    return getEccSpec(version, level, spec);
}

unsigned QRSpecs::getVersionPattern(int version) {
    // Versions below 7 carry no version information, so the table starts at 7 and the index is
    // shifted by that much.
    if (version < 7 || version > QRSPEC_VERSION_MAX) return 0;
    return versionPattern[version - 7];
}

unsigned QRSpecs::getFormatInfo(int mask, int level) {
    // No entry of the table is 0, so a result of 0 can only mean a bad mask or level.
    if (mask < 0 || mask > 7 || level < 0 || level > 3) return 0;
    return formatInfo[level][mask];
}

// The first coordinate, 6, is not stored. Version 7 returns {22, 38}, version 2 returns {18, 0},
// and version 1 has no alignment pattern at all.
std::array<int, 2> QRSpecs::alignmentPattern(int version) {
    if (version < 0 || version > QRSPEC_VERSION_MAX) return {0, 0};
    return alignmentTable[version];
}

}  // namespace qr
