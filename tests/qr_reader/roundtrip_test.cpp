// Symbols drawn turned, scaled and noisy into a larger picture are read back exactly.
#include "LevelTexts.h"
#include "PipelineProbe.h"
#include "SymbolBuilder.h"
#include "qr/QRCode.h"
#include "qr/reader/QRreader.h"

#include <gtest/gtest.h>

using namespace qrtest;

namespace {

// A few degrees either way, a quarter to three quarters larger, noise, off centre.
Scene sceneFor(int version, int level) {
    Scene s;
    // k differs for each version and level from 0 to 3, so no two symbols of the sweep share a
    // noise seed. Version 1 at level 0 gives k = 4: turned 3 degrees, scaled 1.5, centred at (340,
    // 298).
    const int k = version * 4 + level;
    s.angleDeg = (k % 2 ? -1 : 1) * (2 + k % 3);
    s.scale = 1.25 + 0.25 * (k % 3);
    s.noise = 8;
    s.centreX = 300 + k % 5 * 10;
    s.centreY = 330 - k % 7 * 8;
    s.seed = unsigned(k);
    return s;
}

constexpr qrtest::LevelBits kBuilderLevels[4] = {LevelBits::L, LevelBits::M, LevelBits::Q,
                                                 LevelBits::H};

}  // namespace

TEST(RoundTrip, EncoderSymbolsOfVersions1To10AtEveryLevel) {
    for (int level = 0; level < 4; ++level) {
        qr::QRCode encoder(level);
        for (int version = 1; version <= 10; ++version) {
            const std::string text = textFillingVersion(encoder, version);
            // Checks that the text really lands on the wanted version. The ASSERT ends the test
            // here, since reading a symbol of another size would prove nothing about this one.
            ASSERT_EQ(encodedVersion(encoder, text), version) << "level " << level;
            const ReadOutcome out = readPicture(composeScene(*encoder.bitmapData(), sceneFor(version, level)));
            EXPECT_EQ(out.texts, std::vector<std::string>{text})
                << "version " << version << " level " << level;
        }
    }
}

TEST(RoundTrip, FullSymbolsOfEveryMaskFromTheTestBuilder) {
    for (int version = 1; version <= 10; ++version) {
        // Version 1 takes M, 2 takes Q, 3 takes H and 4 takes L, then the round repeats. The mask,
        // version % 8, runs 1 to 7, then 0, 1 and 2, so ten versions cover the eight masks.
        const LevelBits level = kBuilderLevels[version % 4];
        const int capacity = qr::blockLayout(version, level)->dataWords();
        // Byte mode spends 4 bits on the mode and 8 on the length (16 from version 10), and the
        // terminator takes 4 more: 2 or 3 bytes, which leaves no room for padding.
        const std::string text = levelText(size_t(capacity - (version < 10 ? 2 : 3)));
        Bits bits;
        bits.bytes(text, version);
        const ModuleMatrix m = buildSymbol(bits, version, level, version % 8);
        const ReadOutcome out = readPicture(composeScene(*renderSymbol(m, 4), sceneFor(version, 3)));
        EXPECT_EQ(out.texts, std::vector<std::string>{text}) << "version " << version;
    }
}

TEST(ReadText, GivesTheTextOfTheSymbolOrNothing) {
    qr::QRCode encoder(0);
    const std::string text = levelText(120);
    encoder.encode(text);
    Scene scene;
    scene.scale = 1.5;
    scene.angleDeg = 2;
    EXPECT_EQ(qr::readText(composeScene(*encoder.bitmapData(), scene)), text);
    EXPECT_EQ(qr::readText(noisePicture(200, 200, 7)), std::nullopt);
    EXPECT_EQ(qr::readText(nullptr), std::nullopt);
}
