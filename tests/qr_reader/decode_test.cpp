/*
 * Builds QR symbols from segment bits, turns them into module matrices and checks what QRdecode
 * makes of them. Some tests go through decodeMatrix, which reports the event count and the text;
 * others call setQR and then _decode15_5 to look at the format bits alone. Damage goes in at three
 * depths: modules of the finished matrix, code words before placement, and segment bits before
 * encoding. Unreadable input is expected to give zero events, while a readable but empty symbol
 * gives one event with empty text.
 */
#include "DecodeProbe.h"
#include "SymbolBuilder.h"

#include <gtest/gtest.h>

using namespace qr;
using namespace qrtest;

namespace {

// The format copy next to the top-left finder, bit k at these (x, y) modules.
constexpr int kFormatPlaces[15][2] = {{8, 0}, {8, 1}, {8, 2}, {8, 3}, {8, 4}, {8, 5}, {8, 7}, {8, 8},
                                      {7, 8}, {5, 8}, {4, 8}, {3, 8}, {2, 8}, {1, 8}, {0, 8}};

void flipFormatBit(ModuleMatrix& m, int k) {
    // The table holds (x, y) while the matrix is indexed row first, so the entries are swapped
    // here. XOR makes a second flip of the same k undo the first.
    m[size_t(kFormatPlaces[k][1])][size_t(kFormatPlaces[k][0])] ^= 1;
}

ModuleMatrix helloWorld() {
    Bits bits;
    bits.alphanumeric("HELLO WORLD", 1);
    return buildSymbol(bits, 1, LevelBits::M, 2);
}

// Computes a masked 15-bit format word: the five bits move up ten places and the remainder of
// dividing by 0x537 fills the low ten. For five = 1, v starts as 0x400, one step leaves 0x137, the
// joined word is 0x537 and the final XOR gives 0x5125.
int formatWord(int five) {
    int v = five << 10;
    for (int bit = 14; bit >= 10; --bit)
        if (v & (1 << bit)) v ^= 0x537 << (bit - 10);
    return ((five << 10) | v) ^ 0x5412;
}

int distanceToNearestFormat(int received) {
    int best = 15;
    for (int f = 0; f < 32; ++f) best = std::min(best, __builtin_popcount(received ^ formatWord(f)));
    return best;
}

int readFormatWord(const ModuleMatrix& m) {
    int w = 0;
    for (int k = 0; k < 15; ++k) w |= m[size_t(kFormatPlaces[k][1])][size_t(kFormatPlaces[k][0])] << k;
    return w;
}

}  // namespace

TEST(QRdecode, HelloWorldOneMMaskTwoDispatchesTextAndTag) {
    QRdecode decoder;
    const DecodeOutcome out = decodeMatrix(decoder, helloWorld(), std::string("card-7"));
    EXPECT_EQ(out.events, 1);
    EXPECT_EQ(out.text, "HELLO WORLD");
    ASSERT_TRUE(out.tag.has_value());
    EXPECT_EQ(std::any_cast<std::string>(out.tag), "card-7");
    EXPECT_EQ(decoder.version(), 1u);
    // The decoder can be reused.
    EXPECT_EQ(decodeMatrix(decoder, helloWorld()).text, "HELLO WORLD");
}

TEST(QRdecode, UpToThreeFormatBitErrorsAreCorrected) {
    int checked = 0;
    // Strictly increasing indices visit each set of three different bits once: 15 * 14 * 13 / 6 =
    // 455.
    for (int a = 0; a < 15; ++a)
        for (int b = a + 1; b < 15; ++b)
            for (int c = b + 1; c < 15; ++c) {
                ModuleMatrix m = helloWorld();
                flipFormatBit(m, a);
                flipFormatBit(m, b);
                flipFormatBit(m, c);
                ASSERT_EQ(decodeMatrix(m).text, "HELLO WORLD") << a << " " << b << " " << c;
                ++checked;
            }
    EXPECT_EQ(checked, 455);
}

TEST(QRdecode, EveryFormatWordIsRecoveredThroughThreeErrors) {
    // All 32 level/mask pairs, each with every error pattern of weight 0..3.
    for (int five = 0; five < 32; ++five) {
        Bits bits;
        bits.numeric("42", 1);
        const LevelBits level = LevelBits(five >> 3);
        const ModuleMatrix clean = buildSymbol(bits, 1, level, five & 7);
        for (int pattern = 0; pattern < (1 << 15); ++pattern) {
            // Weights 0 to 3 leave 1 + 15 + 105 + 455 = 576 patterns for each five.
            if (__builtin_popcount(pattern) > 3) continue;
            ModuleMatrix m = clean;
            for (int k = 0; k < 15; ++k)
                if (pattern & (1 << k)) flipFormatBit(m, k);
            QRdecode decoder;
            decoder.setQR(m);
            const auto format = decoder._decode15_5();
            ASSERT_TRUE(format) << five << " " << pattern;
            EXPECT_EQ((*format)[0] * 16 + (*format)[1] * 8 + (*format)[2] * 4 + (*format)[3] * 2 +
                          (*format)[4],
                      five);
        }
    }
}

TEST(QRdecode, FormatBeyondThreeErrorsIsRejected) {
    // Four flips that leave the word at least four bits from every format word cannot be
    // corrected; the decoder must say so rather than guess a level and mask.
    int rejected = 0;
    for (int pattern = 0; pattern < (1 << 15); ++pattern) {
        if (__builtin_popcount(pattern) != 4) continue;
        ModuleMatrix m = helloWorld();
        for (int k = 0; k < 15; ++k)
            if (pattern & (1 << k)) flipFormatBit(m, k);
        // Valid format words differ in at least seven bits, so four flips can land three bits from
        // a different word. Correcting to that word is then legitimate, and the pattern says
        // nothing about rejection.
        if (distanceToNearestFormat(readFormatWord(m)) < 4) continue;
        QRdecode decoder;
        decoder.setQR(m);
        ASSERT_FALSE(decoder._decode15_5()) << pattern;
        ASSERT_EQ(decodeMatrix(m).events, 0);
        ++rejected;
    }
    EXPECT_GT(rejected, 100);
}

TEST(QRdecode, SegmentsOfEveryMode) {
    struct Case {
        const char* name;
        void (*fill)(Bits&, int);
        int version;
        std::string text;
    };
    // Some literals are split after \x9F because a hex escape takes in the hex digits that follow
    // it, and the letter e is one.
    const Case cases[] = {
        // Seven digits are 10 + 10 + 4 bits; the segment after them must still line up.
        {"numeric", [](Bits& b, int v) { b.numeric("1234567", v); b.alphanumeric("A", v); }, 1,
         "1234567A"},
        {"numeric leading zeros", [](Bits& b, int v) { b.numeric("007", v); }, 1, "007"},
        {"alphanumeric", [](Bits& b, int v) { b.alphanumeric("AC-42 $%*+./:", v); }, 2,
         "AC-42 $%*+./:"},
        {"utf-8 bytes", [](Bits& b, int v) { b.bytes("Gr\xC3\xBC\xC3\x9F" "e \xE2\x9C\x93", v); },
         2, "Gr\xC3\xBC\xC3\x9F" "e \xE2\x9C\x93"},
        {"latin-1 bytes", [](Bits& b, int v) { b.bytes("caf\xE9", v); }, 1, "caf\xC3\xA9"},
        {"kanji", [](Bits& b, int v) { b.kanji({0x935F, 0xE4AA}, v); }, 1,
         "\xE7\x82\xB9\xE8\x8C\x97"},
        {"mixed", [](Bits& b, int v) { b.bytes("{\"a\":", v); b.numeric("12", v); b.bytes("}", v); },
         3, "{\"a\":12}"},
        {"version 10 count lengths",
         [](Bits& b, int v) { b.numeric("31415", v); b.alphanumeric("PI", v); b.bytes("x", v);
                              // At version 10 the count fields grow to 12, 11, 16 and 10 bits for
                              // numeric, alphanumeric, byte and kanji segments, from 10, 9, 8 and
                              // 8. Reading with the shorter lengths would lose the place in the
                              // first segment.
                              b.kanji({0x935F}, v); },
         10, "31415PIx\xE7\x82\xB9"},
        {"only a terminator", [](Bits&, int) {}, 1, ""},
    };
    for (const Case& c : cases) {
        Bits bits;
        c.fill(bits, c.version);
        const DecodeOutcome out = decodeMatrix(buildSymbol(bits, c.version, LevelBits::L, 3));
        // The event count matters for the terminator case, whose empty text alone would look the
        // same as no result.
        EXPECT_EQ(out.events, 1) << c.name;
        EXPECT_EQ(out.text, c.text) << c.name;
    }
}

TEST(QRdecode, ByteModeLeavesNoStateBehind) {
    Bits latin, utf8;
    latin.bytes("\xE9t\xE9", 1);
    utf8.bytes("\xC3\xA9t\xC3\xA9", 1);
    // One decoder reads all three symbols, so a choice between Latin-1 and UTF-8 that survived a
    // call would show up in the second or third text.
    QRdecode decoder;
    const std::string first = decodeMatrix(decoder, buildSymbol(latin, 1, LevelBits::M, 0)).text;
    const std::string second = decodeMatrix(decoder, buildSymbol(utf8, 1, LevelBits::M, 0)).text;
    const std::string third = decodeMatrix(decoder, buildSymbol(latin, 1, LevelBits::M, 0)).text;
    EXPECT_EQ(first, "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(second, first);
    EXPECT_EQ(third, first);
}

TEST(QRdecode, UnreadableDataDispatchesNothing) {
    struct Case {
        const char* name;
        void (*fill)(Bits&);
    };
    const Case cases[] = {
        {"ECI", [](Bits& b) { b.put(0b0111, 4); b.put(26, 8); b.bytes("A", 1); }},
        {"structured append", [](Bits& b) { b.put(0b0011, 4); b.put(0x12, 8); b.put(0x34, 8); }},
        {"byte count past the end", [](Bits& b) { b.put(0b0100, 4); b.put(200, 8); b.put(65, 8); }},
        {"numeric count past the end", [](Bits& b) { b.put(0b0001, 4); b.put(1000, 10); }},
        {"alphanumeric value outside the table", [](Bits& b) { b.put(0b0010, 4); b.put(2, 9);
                                                               // A pair is coded as first * 45 + second, at most 44
                                                               // * 45 + 44 = 2024. Here 2047 splits into 45 and 22,
                                                               // and 45 is one past the last character index.
                                                               b.put(2047, 11); }},
    };
    for (const Case& c : cases) {
        Bits bits;
        c.fill(bits);
        EXPECT_EQ(decodeMatrix(buildSymbol(bits, 1, LevelBits::L, 1)).events, 0) << c.name;
    }
}

TEST(QRdecode, BlockBeyondItsCorrectionIsRejected) {
    Bits bits;
    bits.alphanumeric("HELLO WORLD", 1);
    // Damage goes in after interleaving and before placement, so finder and format modules stay
    // intact and block correction alone decides the outcome.
    const std::vector<int> clean = interleave(padToCapacity(bits, 1, LevelBits::M), 1, LevelBits::M);
    for (int errors : {1, 4, 5, 8}) {
        std::vector<int> words = clean;
        // A step of three keeps the positions distinct and the last one, 7 * 3 = 21, inside the 26
        // code words of 1-M. XOR with a nonzero value makes each hit a real error.
        for (int i = 0; i < errors; ++i) words[size_t(i * 3)] ^= 0x81;
        const DecodeOutcome out = decodeMatrix(placeSymbol(words, 1, LevelBits::M, 2));
        if (errors <= 4) {
            EXPECT_EQ(out.text, "HELLO WORLD") << errors;
        } else {
            EXPECT_EQ(out.events, 0) << errors;
        }
    }
}

TEST(QRdecode, MatricesOutsideVersions1To10DispatchNothing) {
    for (int version : {11, 12, 40}) {
        const int n = 4 * version + 17;
        ModuleMatrix m(size_t(n), std::vector<int>(size_t(n), 0));
        // Even a matrix carrying valid format bits for a terminator-only symbol is not read.
        const ModuleMatrix small = buildSymbol(Bits{}, 1, LevelBits::L, 0);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) m[size_t(y)][size_t(x)] = small[size_t(y)][size_t(x)];
        EXPECT_EQ(decodeMatrix(m).events, 0) << version;
    }
    EXPECT_EQ(decodeMatrix(ModuleMatrix{}).events, 0);
    EXPECT_EQ(decodeMatrix(ModuleMatrix(20, std::vector<int>(20, 1))).events, 0);
    ModuleMatrix ragged = helloWorld();
    // The matrix still has 21 rows, but row 5 now has 20 entries, so looking at the row count
    // alone would not catch it.
    ragged[5].pop_back();
    EXPECT_EQ(decodeMatrix(ragged).events, 0);
}

TEST(QRdecode, EveryMaskAndLevelOfSeveralVersions) {
    // The list straddles layout changes: 2 is the first version with an alignment pattern, 7 the
    // first with version information modules, and 10 the first with longer count fields.
    for (int version : {1, 2, 6, 7, 10}) {
        for (LevelBits level : {LevelBits::L, LevelBits::M, LevelBits::Q, LevelBits::H}) {
            for (int mask = 0; mask < 8; ++mask) {
                Bits bits;
                bits.alphanumeric("MASK " + std::to_string(mask), version);
                const DecodeOutcome out = decodeMatrix(buildSymbol(bits, version, level, mask));
                EXPECT_EQ(out.text, "MASK " + std::to_string(mask))
                    << "version " << version << " level " << int(level) << " mask " << mask;
            }
        }
    }
}
