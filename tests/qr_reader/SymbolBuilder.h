#pragma once
// Test-only QR symbol maker: builds a module matrix from segments, version, level and mask, and
// renders matrices into pictures, so the reader can be checked without the game's encoder.
#include "platform/bitmap/BitmapData.h"
#include "qr/reader/ReaderEvents.h"
#include "qr/reader/ReaderTables.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qrtest {

using qr::LevelBits;
using qr::ModuleMatrix;

struct Bits {
    std::vector<int> bits;
    void put(int value, int count);
    // Segments with their mode indicator and character count for `version`.
    void numeric(const std::string& digits, int version);
    void alphanumeric(const std::string& text, int version);
    void bytes(const std::string& raw, int version);
    // Each value a Shift JIS pair (0x8140..0x9FFC or 0xE040..0xEBBF).
    void kanji(const std::vector<int>& pairs, int version);
};

// Terminator, byte alignment and pad bytes up to the data capacity.
std::vector<int> padToCapacity(const Bits& bits, int version, LevelBits level);
// The error-correction bytes of one block.
std::vector<int> ecBytes(const std::vector<int>& data, int ecCount);
// Splits data into blocks, adds their error correction and interleaves, as the standard does.
std::vector<int> interleave(const std::vector<int>& data, int version, LevelBits level);
// The complete symbol for the given final code word sequence.
ModuleMatrix placeSymbol(const std::vector<int>& codewords, int version, LevelBits level, int mask);
// Shorthand: segments padded, corrected, interleaved and placed.
ModuleMatrix buildSymbol(const Bits& bits, int version, LevelBits level, int mask);

// One symbol as an upright bitmap: moduleSize pixels a module and a four-module white border.
platform::BitmapDataPtr renderSymbol(const ModuleMatrix& m, int moduleSize, int border = 4);

struct Scene {
    int width = 640, height = 640;
    double angleDeg = 0;     // turn of the symbol about its centre
    double scale = 1;        // of the rendered symbol
    double centreX = 320, centreY = 320;
    int noise = 0;           // +/- grey noise added to every pixel
    uint32_t background = 0xFFF4F4F0;
    unsigned seed = 1;
};
// Draws `symbol` (smoothed) into a new picture and adds noise.
platform::BitmapDataPtr composeScene(const platform::BitmapData& symbol, const Scene& scene);
// Uniform random grey noise, for pictures without any symbol.
platform::BitmapDataPtr noisePicture(int width, int height, unsigned seed);

}  // namespace qrtest
