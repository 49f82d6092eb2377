/*
 * Makes the pictures of a run from a kind and a number and writes them into the gallery folder.
 * dropPicture seeds one random generator with the number and hands it to the maker for the kind,
 * which returns either a bitmap to be encoded as PNG or raw bytes put together by hand. The bytes
 * depend on the order and count of the draws from that generator, so an added or moved draw
 * changes what an old log replays.
 */
#include "tools/randomplay/Pictures.h"

#include "levels/LevelPack.h"
#include "levels/SharedLevel.h"
#include "platform/bitmap/BitmapData.h"
#include "platform/media/ImageFiles.h"
#include "qr/QRCode.h"

#include <cmath>
#include <fstream>
#include <random>

namespace randomplay {

namespace {

using Bytes = std::vector<unsigned char>;

// Some names hold letters of several bytes, and the last holds a quote and a backslash, which JSON
// has to escape.
const std::vector<std::string> kNames = {
    "Kule",
    "Ağaç Şiş",
    "a",
    "",
    "Çok uzun bir ad ki kartın kenarına kadar gider ve daha da uzar",
    "🙂 küp",
    "x\"y\\z"};

platform::BitmapDataPtr cardPicture(std::mt19937_64& rng) {
    static const levels::lev first;
    static const levels::lev_2 second;
    const levels::LevelPack& pack =
        rng() % 2 ? static_cast<const levels::LevelPack&>(first) : second;
    const size_t index = rng() % pack.levels.size();
    const auto level = levels::sharedLevelOf(pack, index, kNames[rng() % kNames.size()]);
    qr::QRCode code;
    code.encode(levels::toJsonText(level));
    const int width = 300 + int(rng() % 500), height = 400 + int(rng() % 500);
    auto card = std::make_shared<platform::BitmapData>(width, height, false, 0xFFFFFFFF);
    card->fillRect({0, 0, double(width), height / 8.0}, 0xFFFFC2AE);
    const double side = std::min(width * 0.8, height * 0.7);
    // A whole-number scale keeps the squares of the code equal in size, and it never falls below
    // 1, even when the code is wider than the room for it. On a 300 by 400 card the side is
    // min(240, 280) = 240, so a code bitmap 100 wide is scaled by 2.
    const double scale = std::max(1.0, std::floor(side / code.bitmapData()->width()));
    platform::Matrix m;
    m.scale(scale, scale);
    // Centred across the card and 10 below the coloured strip: in the same example the code starts
    // at x = (300 - 200) / 2 = 50 and y = 50 + 10 = 60.
    m.translate((width - code.bitmapData()->width() * scale) / 2, height / 8.0 + 10);
    card->draw(*code.bitmapData(), m);
    return card;
}

platform::BitmapDataPtr plainPicture(std::mt19937_64& rng) {
    const int width = 1 + int(rng() % 900), height = 1 + int(rng() % 900);
    auto picture = std::make_shared<platform::BitmapData>(width, height, false,
                                                           0xFF000000 | uint32_t(rng() & 0xFFFFFF));
    for (int i = 0; i < 20; ++i)
        picture->fillRect({double(rng() % width), double(rng() % height), double(rng() % 200),
                           double(rng() % 200)},
                          0xFF000000 | uint32_t(rng() & 0xFFFFFF));
    return picture;
}

// Most significant byte first, as PNG and JPEG store their numbers: 8193 in four bytes is 00 00 20
// 01.
void putBig(Bytes& out, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back((v >> (8 * i)) & 0xFF);
}

// The CRC-32 that PNG puts at the end of each chunk, worked out bit by bit. 0 - (crc & 1) is all
// ones when the lowest bit is set and zero otherwise, so the polynomial is mixed in only for a set
// bit.
uint32_t crc32(const unsigned char* data, size_t n) {
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// The length counts the data alone, while the checksum covers the type and the data. The type must
// have four characters.
void pngChunk(Bytes& out, const char* type, const Bytes& data) {
    putBig(out, uint32_t(data.size()), 4);
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    putBig(out, crc32(body.data(), body.size()), 4);
}

// Only a header: a size far past the limit, then a few bytes of nothing.
Bytes hugePicture(std::mt19937_64& rng) {
    const uint32_t sides[] = {8193, 9000, 20000, 30001, 65535, 0x7FFFFFFF};
    const uint32_t w = sides[rng() % 6], h = sides[rng() % 6];
    Bytes out;
    if (rng() % 2) {
        const unsigned char signature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
        out.assign(signature, signature + 8);
        Bytes ihdr;
        putBig(ihdr, w, 4);
        putBig(ihdr, h, 4);
        ihdr.insert(ihdr.end(), {8, 6, 0, 0, uint8_t(rng() % 2)});
        pngChunk(out, "IHDR", ihdr);
        pngChunk(out, "IDAT", Bytes{0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
        pngChunk(out, "IEND", {});
    } else {
        out = {0xFF, 0xD8, 0xFF, uint8_t(rng() % 2 ? 0xC0 : 0xC2), 0x00, 0x11, 0x08};
        // JPEG has two bytes for each side, so larger values are cut to 65535, and the height
        // comes before the width, the other way round from PNG.
        putBig(out, std::min<uint32_t>(h, 0xFFFF), 2);
        putBig(out, std::min<uint32_t>(w, 0xFFFF), 2);
        out.insert(out.end(), {3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1, 0xFF, 0xD9});
    }
    return out;
}

Bytes brokenPicture(std::mt19937_64& rng) {
    Bytes out;
    switch (rng() % 3) {
    case 0: out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}; break;
    case 1: out = {0xFF, 0xD8, 0xFF}; break;
    default: break;
    }
    // 0 to 2999 random bytes follow; with no signature and a count of 0 the file is empty.
    const size_t n = rng() % 3000;
    for (size_t i = 0; i < n; ++i) out.push_back(uint8_t(rng()));
    return out;
}

}  // namespace

bool dropPicture(const std::filesystem::path& gallery, const std::string& kind, uint64_t number) {
    std::mt19937_64 rng(number);
    Bytes bytes;
    std::string extension = ".png";
    if (kind == "card" || kind == "truncated") {
        bytes = platform::encodePng(*cardPicture(rng));
        // The new length is at least one byte short of the whole, and may be 0. The test for empty
        // bytes avoids a remainder by zero.
        if (kind == "truncated") bytes.resize(bytes.empty() ? 0 : rng() % bytes.size());
    } else if (kind == "plain") {
        bytes = platform::encodePng(*plainPicture(rng));
    } else if (kind == "broken") {
        bytes = brokenPicture(rng);
        // Drawn apart from the signature, so a PNG beginning can end up under a .jpg name.
        if (rng() % 2) extension = ".jpg";
    } else if (kind == "huge") {
        bytes = hugePicture(rng);
        // hugePicture never returns empty bytes, and the first one tells its JPEG form from its
        // PNG form.
        if (bytes[0] == 0xFF) extension = ".jpg";
    } else {
        return false;
    }
    std::error_code ec;
    // An error is not looked at here: without the folder the file cannot be opened, and the
    // function returns false.
    std::filesystem::create_directories(gallery, ec);
    const auto file = gallery / (kind + "-" + std::to_string(number) + extension);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace randomplay
