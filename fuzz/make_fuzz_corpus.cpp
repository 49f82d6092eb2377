// Seed corpora for the fuzz targets, made from real cards as the game makes them: the level
// texts of a few built-in levels, and their QR codes as pictures and module grids in the
// readers' input forms.
//
//   fuzz_corpus DIR    writes DIR/shared_level/* and DIR/qr_reader/*
#include "levels/LevelPack.h"
#include "levels/SharedLevel.h"
#include "qr/QRCode.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::string;

// The card's code as dark (true) and light modules, without its white border.
std::vector<std::vector<bool>> modules(const std::string& text) {
    qr::QRCode code;
    code.encode(text);
    const auto bitmap = code.bitmapData();
    constexpr int kModule = 4, kBorder = 4;  // as the card renders it
    const int n = bitmap->width() / kModule - 2 * kBorder;
    std::vector<std::vector<bool>> grid(std::size_t(n), std::vector<bool>(std::size_t(n), false));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            grid[y][x] =
                (bitmap->getPixel32((x + kBorder) * kModule + 1, (y + kBorder) * kModule + 1) &
                 0xFF) < 128;
    return grid;
}

// Bits a pixel or module at a time, lowest bit first, as the fuzz target unpacks them.
void packBits(Bytes& out, const std::vector<bool>& bits) {
    for (std::size_t i = 0; i < bits.size(); i += 8) {
        unsigned char byte = 0;
        for (std::size_t k = 0; k < 8 && i + k < bits.size(); ++k)
            byte |= (bits[i + k] ? 1 : 0) << k;
        out.push_back(char(byte));
    }
}

// The reader's picture path: the code at one pixel a module with a two-module margin.
Bytes pictureInput(const std::vector<std::vector<bool>>& grid) {
    const int n = int(grid.size()), side = n + 4;
    if (side > 120) return {};
    Bytes out = {char(0), char(side - 1), char(side - 1), char(1)};
    std::vector<bool> bits;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool inside = x >= 2 && y >= 2 && x < n + 2 && y < n + 2;
            bits.push_back(inside && grid[y - 2][x - 2]);
        }
    packBits(out, bits);
    return out;
}

// The decoder's path: the module grid itself (17 to 64 modules a side).
Bytes matrixInput(const std::vector<std::vector<bool>>& grid) {
    const int n = int(grid.size());
    if (n > 64) return {};
    Bytes out = {char(1), char(n - 17)};
    std::vector<bool> bits;
    for (const auto& row : grid) bits.insert(bits.end(), row.begin(), row.end());
    packBits(out, bits);
    return out;
}

void write(const fs::path& file, const Bytes& bytes) {
    if (bytes.empty()) return;
    std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_corpus DIR\n");
        return 2;
    }
    const fs::path dir = argv[1];
    fs::create_directories(dir / "shared_level");
    fs::create_directories(dir / "qr_reader");
    const levels::lev first;
    const levels::lev_2 second;
    struct Card {
        const levels::LevelPack& pack;
        std::size_t index;
        const char* name;
    };
    const Card cards[] = {
        {first, 0, "first"}, {first, 39, "Ağaç"}, {first, 109, "largest"}, {second, 6, "special"}};
    for (const Card& card : cards) {
        const std::string text =
            levels::toJsonText(levels::sharedLevelOf(card.pack, card.index, card.name));
        const std::string stem = std::string(&card.pack == &first ? "pack1-" : "pack2-") +
                                 std::to_string(card.index + 1);
        write(dir / "shared_level" / (stem + ".json"), text);
        const auto grid = modules(text);
        write(dir / "qr_reader" / (stem + "-picture"), pictureInput(grid));
        write(dir / "qr_reader" / (stem + "-grid"), matrixInput(grid));
    }
    return 0;
}
