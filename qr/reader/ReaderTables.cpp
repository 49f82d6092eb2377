/*
 * Answers the reader's lookups from fixed tables indexed by version minus one. blockLayout turns
 * the level's format bits into a table column, copies that row and adds the error limit, which
 * depends on both version and column.
 */
#include "qr/reader/ReaderTables.h"

namespace qr {

namespace {

// Each total equals totalWords() of the version's layouts at all four levels: version 5 at Q gives
// 2 * 15 + 2 * 16 + 4 * 18 = 134.
constexpr int kTotals[kMaxReadVersion] = {26, 44, 70, 100, 134, 172, 196, 242, 292, 346};

// Per version, levels in the order L, M, Q, H: {blocks1, data1, blocks2, data2, ec}.
constexpr int kBlocks[kMaxReadVersion][4][5] = {
    {{1, 19, 0, 0, 7}, {1, 16, 0, 0, 10}, {1, 13, 0, 0, 13}, {1, 9, 0, 0, 17}},
    {{1, 34, 0, 0, 10}, {1, 28, 0, 0, 16}, {1, 22, 0, 0, 22}, {1, 16, 0, 0, 28}},
    {{1, 55, 0, 0, 15}, {1, 44, 0, 0, 26}, {2, 17, 0, 0, 18}, {2, 13, 0, 0, 22}},
    {{1, 80, 0, 0, 20}, {2, 32, 0, 0, 18}, {2, 24, 0, 0, 26}, {4, 9, 0, 0, 16}},
    {{1, 108, 0, 0, 26}, {2, 43, 0, 0, 24}, {2, 15, 2, 16, 18}, {2, 11, 2, 12, 22}},
    {{2, 68, 0, 0, 18}, {4, 27, 0, 0, 16}, {4, 19, 0, 0, 24}, {4, 15, 0, 0, 28}},
    {{2, 78, 0, 0, 20}, {4, 31, 0, 0, 18}, {2, 14, 4, 15, 18}, {4, 13, 1, 14, 26}},
    {{2, 97, 0, 0, 24}, {2, 38, 2, 39, 22}, {4, 18, 2, 19, 22}, {4, 14, 2, 15, 26}},
    {{2, 116, 0, 0, 30}, {3, 36, 2, 37, 22}, {4, 16, 4, 17, 20}, {4, 12, 4, 13, 24}},
    {{2, 68, 2, 69, 18}, {4, 43, 1, 44, 26}, {6, 19, 2, 20, 24}, {6, 15, 2, 16, 28}},
};

// Small versions keep code words against misdecoding, so they correct fewer errors.
int correctable(int version, int levelColumn, int ec) {
    // A 0 means no reduction, so ec / 2 applies. Version 1 at L has 7 correction words but
    // corrects 2 errors, not 3; version 2 at M corrects 16 / 2 = 8.
    static constexpr int kReduced[3][4] = {{2, 4, 6, 8}, {4, 0, 0, 0}, {7, 0, 0, 0}};
    if (version <= 3 && kReduced[version - 1][levelColumn] > 0)
        return kReduced[version - 1][levelColumn];
    return ec / 2;
}

// The enum follows the format bits, where M is 0 and L is 1, while the tables start with L; using
// the value itself as an index would swap levels.
int levelColumn(LevelBits level) {
    switch (level) {
        case LevelBits::L: return 0;
        case LevelBits::M: return 1;
        case LevelBits::Q: return 2;
        case LevelBits::H: return 3;
    }
    return 1;
}

}  // namespace

int totalCodewords(int version) {
    if (version < kMinReadVersion || version > kMaxReadVersion) return 0;
    return kTotals[version - 1];
}

std::optional<BlockLayout> blockLayout(int version, LevelBits level) {
    if (version < kMinReadVersion || version > kMaxReadVersion) return std::nullopt;
    const int col = levelColumn(level);
    const int* row = kBlocks[version - 1][col];
    BlockLayout b{row[0], row[1], row[2], row[3], row[4], 0};
    b.correctable = correctable(version, col, b.ecPerBlock);
    return b;
}

int charCountBits(int version, SegmentMode mode) {
    static constexpr int kBits[3][4] = {{10, 9, 8, 8}, {12, 11, 16, 10}, {14, 13, 16, 12}};
    // The width jumps between versions 9 and 10: a byte segment's count takes 8 bits in version 9
    // and 16 in version 10.
    const int row = version >= 10 && version <= 26 ? 1 : version >= 27 && version <= 40 ? 2 : 0;
    return kBits[row][int(mode)];
}

}  // namespace qr
