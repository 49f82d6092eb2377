#pragma once
// The standard's symbol tables for versions 1 to 10, as the reader needs them.
#include <optional>

namespace qr {

// Error-correction level by its two format bits: 0 = M, 1 = L, 2 = H, 3 = Q.
enum class LevelBits { M = 0, L = 1, H = 2, Q = 3 };

struct BlockLayout {
    int blocks1 = 0, data1 = 0;  // group 1: block count and data code words per block
    int blocks2 = 0, data2 = 0;  // group 2 (data1 + 1 per block), or none
    int ecPerBlock = 0;          // error-correction code words per block
    int correctable = 0;         // errors a block may correct (t)

    int blocks() const { return blocks1 + blocks2; }
    int dataWords() const { return blocks1 * data1 + blocks2 * data2; }
    int totalWords() const { return dataWords() + blocks() * ecPerBlock; }
};

constexpr int kMinReadVersion = 1;
constexpr int kMaxReadVersion = 10;

// Total code words of a version 1..10; 0 for any other.
int totalCodewords(int version);
// Empty for a version outside 1..10.
std::optional<BlockLayout> blockLayout(int version, LevelBits level);

enum class SegmentMode { Numeric, Alphanumeric, Byte, Kanji };
// Length of the character count indicator; versions outside 1..40 use the first row.
int charCountBits(int version, SegmentMode mode);

}  // namespace qr
