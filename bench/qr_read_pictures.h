#pragma once
// The reader benchmark's pictures: 200 symbols of versions 1 to 10 at every level, drawn a little
// turned, scaled and noisy into 640 by 640 pictures.
#include "qr/QRCode.h"
#include "tests/qr_reader/LevelTexts.h"
#include "tests/qr_reader/SymbolBuilder.h"

#include <string>
#include <vector>

namespace qrbench {

struct ReadPicture {
    std::string text;  // what the symbol carries
    int version = 0;
    platform::BitmapDataPtr picture;
};

inline std::vector<ReadPicture> readPictures(int count = 200) {
    std::vector<ReadPicture> out;
    for (int i = 0; i < count; ++i) {
        const int version = 1 + i % 10, level = (i / 10) % 4;
        qr::QRCode encoder(level);
        ReadPicture p;
        p.version = version;
        p.text = qrtest::textFillingVersion(encoder, version, "Bench");
        encoder.encode(p.text);
        qrtest::Scene s;
        s.angleDeg = double((i * 7) % 13 - 6);
        s.scale = 1.0 + double((i * 37) % 11) / 10;  // 4 to 8 pixels a module
        const double side = encoder.bitmapData()->width() * s.scale * 1.2;
        const double room = std::max(0.0, (640 - side) / 2);
        s.centreX = 320 + room * double((i * 13) % 9 - 4) / 4;
        s.centreY = 320 + room * double((i * 17) % 9 - 4) / 4;
        s.noise = (i % 4) * 4;
        s.background = 0xFF000000u | (0xE0E0E0u + 0x010101u * unsigned((i * 5) % 24));
        s.seed = unsigned(i + 1);
        p.picture = qrtest::composeScene(*encoder.bitmapData(), s);
        out.push_back(std::move(p));
    }
    return out;
}

}  // namespace qrbench
