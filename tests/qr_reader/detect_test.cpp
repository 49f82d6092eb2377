/*
 * Draws pictures in memory and checks each stage that leads from pixels to a module matrix.
 * LabelingClass recolours each black component with its own label, QRCodeDetecter looks for finder
 * marks and clips a bitmap around each triple of them, and GetQRimage estimates the version from
 * such a clip and samples the grid. The stages are linked by the label colours: borderColors tells
 * the later steps which pixels of a clip belong to which finder. Tests of the whole path use
 * readPicture and look at the number of grids and the texts.
 */
#include "PipelineProbe.h"
#include "SymbolBuilder.h"
#include "platform/bitmap/BitmapFilters.h"
#include "qr/reader/LabelingClass.h"
#include "qr/reader/QRCodeDetecter.h"
#include "qr/reader/QRreader.h"

#include <gtest/gtest.h>

using namespace qr;
using namespace qrtest;
using platform::BitmapData;
using platform::Rectangle;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

ModuleMatrix textSymbol(const std::string& text, int version, LevelBits level = LevelBits::M,
                        int mask = 2) {
    Bits bits;
    bits.alphanumeric(text, version);
    return buildSymbol(bits, version, level, mask);
}

platform::BitmapDataPtr upright(const ModuleMatrix& m, int moduleSize = 4) {
    return composeScene(*renderSymbol(m, moduleSize), Scene{});
}

// A 7 by 7 finder of `module`-pixel modules at (x, y); `bridged` joins core and ring at a corner.
void drawFinder(BitmapData& b, int x, int y, int module, bool bridged = false) {
    auto box = [&](int mx, int my, int w, int h, uint32_t c) {
        b.fillRect({double(x + mx * module), double(y + my * module), double(w * module),
                    double(h * module)},
                   c);
    };
    box(0, 0, 7, 7, kBlack);
    box(1, 1, 5, 5, kWhite);
    box(2, 2, 3, 3, kBlack);
    // Module (1, 2) lies between ring column 0 and core column 2 and touches both by an edge, so
    // ring and core become one component and the core can no longer be found by itself.
    if (bridged) box(1, 2, 1, 1, kBlack);
}


}  // namespace

TEST(LabelingClass, LabelsTopmostThenLeftmostAndRecordsLargeComponents) {
    BitmapData b(30, 12, false, kWhite);
    b.fillRect({20, 5, 4, 4}, kBlack);  // A: top row 5, further right
    b.fillRect({2, 5, 3, 6}, kBlack);   // B: top row 5, further left
    b.fillRect({10, 2, 2, 2}, kBlack);  // C: top row 2
    const auto original = b.clone();

    LabelingClass copy;
    copy.Labeling(b, 2, 0xFF00FF10, false);
    EXPECT_EQ(b.pixels(), original->pixels());  // labelled a copy

    LabelingClass l;
    l.Labeling(b, 2);
    EXPECT_EQ(b.getPixel32(10, 2), 0xFFFFFFFEu);  // C first
    EXPECT_EQ(b.getPixel32(2, 5), 0xFFFFFFFDu);   // then B
    // (23, 8) is A's bottom-right pixel, so the label must have reached the whole square.
    EXPECT_EQ(b.getPixel32(23, 8), 0xFFFFFFFCu);  // then A
    // C (2 by 2) is not larger than 2: only B and A are recorded.
    ASSERT_EQ(l.getRects().size(), 2u);
    // Labels count down by one per component, and C uses one up although it is too small to be
    // recorded. The recorded colours therefore start at the second label, and the two lists run in
    // parallel: rectangle 0 is B, with height 6.
    EXPECT_EQ((std::vector<uint32_t>{0xFFFFFFFD, 0xFFFFFFFC}), l.getColors());
    EXPECT_EQ(l.getRects()[0].height, 6);
    EXPECT_EQ(copy.getColors(), (std::vector<uint32_t>{0xFF00FF0F, 0xFF00FF0E}));
}

TEST(LabelingClass, StopsBeforeALabelWouldBeBlack) {
    BitmapData b(20, 1, false, kWhite);
    for (int x = 0; x < 20; x += 2) b.setPixel32(x, 0, kBlack);
    LabelingClass l;
    // The row holds ten separate black pixels but leaves room for three labels: 3, 2 and 1 in the
    // low bytes. The next would be 0xFF000000, which could not be told from a pixel still waiting
    // for a label.
    l.Labeling(b, 0, 0xFF000003);
    EXPECT_EQ(b.getPixel32(0, 0), 0xFF000003u);
    EXPECT_EQ(b.getPixel32(4, 0), 0xFF000001u);
    EXPECT_EQ(b.getPixel32(6, 0), kBlack);  // labels ran out: left black
    EXPECT_EQ(l.getColors().size(), 3u);
}

TEST(LabelingClass, ANoisyPictureIsLabelledInOnePass) {
    // A checkerboard: one component per black pixel, the worst case for labelling.
    BitmapData b(640, 640, false, kWhite);
    for (int y = 0; y < 640; ++y)
        for (int x = y % 2; x < 640; x += 2) b.setPixel32(x, y, kBlack);
    LabelingClass l;
    l.Labeling(b, 10, 0xFF88FFFE);
    EXPECT_TRUE(l.getRects().empty());
    // Half of the 640 * 640 pixels are black, 640 * 320 = 204800 components, and (639, 639) is the
    // last in scan order. It gets the start value minus 204799. This also shows that diagonal
    // neighbours are not joined, since otherwise the board would be a single component.
    EXPECT_EQ(b.getPixel32(639, 639), 0xFF88FFFEu - 640u * 320u + 1u);
}

TEST(QRCodeDetecter, IsMarkerBoundsAreStrict) {
    // The rejected rows with five nonzero runs each put one run exactly on a bound, so a
    // comparison that included the bound would fail here. The all-zero row has no unit length at
    // all and must still return false.
    struct Case { std::array<int, 5> runs; bool marker; };
    // Sum 28, so u = 4: outer runs must lie in (1, 7), the centre in (9, 15).
    const Case cases[] = {
        {{4, 4, 12, 4, 4}, true}, {{2, 4, 14, 4, 4}, true}, {{6, 6, 10, 3, 3}, true},
        {{1, 5, 12, 5, 5}, false},   // 0.25u
        {{7, 3, 12, 3, 3}, false},   // 1.75u
        {{5, 5, 9, 5, 4}, false},    // 2.25u
        {{3, 3, 15, 3, 4}, false},   // 3.75u
        {{4, 4, 12, 8, 0}, false},   // four runs
        {{0, 0, 0, 0, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QRCodeDetecter::isMarker(c.runs), c.marker)
            << c.runs[0] << " " << c.runs[1] << " " << c.runs[2] << " " << c.runs[3] << " " << c.runs[4];
}

TEST(QRCodeDetecter, FindsThreeFindersAsATriple) {
    struct Case { const char* name; int module; bool bridged; size_t results; };
    const Case cases[] = {
        {"finders of 4-pixel modules", 4, false, 1},
        {"finders of 10 pixels or less", 1, false, 0},
        {"cores grown into their rings", 4, true, 0},
    };
    for (const Case& c : cases) {
        auto pic = std::make_shared<BitmapData>(300, 300, false, kWhite);
        const int far = 20 + 25 * c.module;
        drawFinder(*pic, 20, 20, c.module, c.bridged);
        drawFinder(*pic, far, 20, c.module, c.bridged);
        drawFinder(*pic, 20, far, c.module, c.bridged);
        QRCodeDetecter detecter(pic);
        const auto results = detecter.detect();
        ASSERT_EQ(results.size(), c.results) << c.name;
        if (c.results == 0) continue;
        // Corner first, then the top-right and bottom-left finders.
        const auto& where = results[0].originalLocation;
        // Index 0 is the finder at the right angle: it shares its column with the bottom-left
        // finder at index 2 and its row with the top-right one at index 1.
        EXPECT_EQ(where[0].x, where[2].x);
        EXPECT_EQ(where[0].y, where[1].y);
        EXPECT_LT(where[0].x, where[1].x);
        EXPECT_LT(where[0].y, where[2].y);
    }
}

TEST(QRCodeDetecter, APictureFullOfFinderMarksYieldsABoundedNumberOfTriples) {
    // 256 marks in a grid form tens of thousands of right-angled triples, each of which would be
    // clipped into a bitmap of its own.
    auto pic = std::make_shared<BitmapData>(640, 640, false, kWhite);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) drawFinder(*pic, 4 + x * 40, 4 + y * 40, 4);
    QRCodeDetecter detecter(pic);
    const auto results = detecter.detect();
    // Both ends are checked, because a limit that threw away every triple would also satisfy the
    // upper bound.
    EXPECT_FALSE(results.empty());
    EXPECT_LE(results.size(), 32u);
    EXPECT_EQ(readPicture(pic).grids, 0);
}

TEST(QRCodeDetecter, ClipsAnUprightSymbolWithATwentyPixelMargin) {
    const ModuleMatrix m = textSymbol("CLIP", 2);
    QRCodeDetecter detecter(upright(m, 5));
    const auto results = detecter.detect();
    ASSERT_EQ(results.size(), 1u);
    const BitmapData& clip = *results[0].image;
    // Version 2 is 25 modules wide, so at 5 pixels each with 20 pixels on both sides the clip is
    // about 165 across.
    EXPECT_NEAR(clip.width(), 25 * 5 + 40, 3);
    EXPECT_EQ(clip.width(), clip.height());
    // The clip keeps the label colours, so the bounds of borderColors[0] are those of the corner
    // finder, and their offset is the margin.
    const Rectangle corner = platform::getColorBoundsRect(clip, 0xFFFFFFFF, results[0].borderColors[0]);
    EXPECT_NEAR(corner.x, 20, 2);
    EXPECT_NEAR(corner.y, 20, 2);
}

TEST(QRCodeDetecter, EmptyImageCannotBeScanned) {
    EXPECT_THROW(QRCodeDetecter(nullptr), std::invalid_argument);
}

TEST(GetQRimage, UprightVersionOneGivesItsModuleBitmap) {
    const ModuleMatrix m = textSymbol("HELLO WORLD", 1);
    auto pic = upright(m);
    GetQRimage reader(pic);
    std::vector<std::shared_ptr<QRreaderEvent>> events;
    reader.addEventListener(QRreaderEvent::QR_IMAGE_READ_COMPLETE,
                            platform::ListenerKey::tagged(&events, "grids"),
                            [&](platform::Event& e) {
                                // The listener receives a reference to the event, so a clone is
                                // kept for use after the dispatch. The reference cast throws if
                                // another event type arrives.
                                events.push_back(dynamic_cast<QRreaderEvent&>(e).clone());
                            });
    reader.process();
    ASSERT_EQ(events.size(), 1u);
    const QRreaderEvent& grid = *events[0];
    EXPECT_EQ(grid.type(), "QR_IMAGE_READ_COMPLETE");
    // 21 modules at one pixel each plus a border of four on both sides; the same border explains
    // the + 4 offsets below.
    EXPECT_EQ(grid.imageData->width(), 29);
    EXPECT_EQ(grid.imageData->height(), 29);
    EXPECT_TRUE(grid.checkArray.empty());
    EXPECT_EQ(grid.data, m);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x)
            ASSERT_EQ(grid.imageData->getPixel(x + 4, y + 4), m[size_t(y)][size_t(x)] ? 0u : 0xFFFFFFu);
    EXPECT_EQ(grid.imageData->getPixel(2, 2), 0xFFFFFFu);  // the white border
    EXPECT_TRUE(GetQRimage::findersIntact(*grid.imageData, 21));
    EXPECT_EQ(reader.results().second, m);
    // A second pass over the same picture reads it again.
    reader.process();
    EXPECT_EQ(events.size(), 2u);
}

TEST(GetQRimage, VersionIsTheRunsCountMostTimingLinesAgreeOn) {
    const ModuleMatrix m = textSymbol("JAGGED", 1);
    QRCodeDetecter detecter(upright(m, 6));
    const auto results = detecter.detect();
    ASSERT_EQ(results.size(), 1u);
    BitmapData& clip = *results[0].image;
    const auto colours = results[0].borderColors;
    // The 1 by 1 picture just lets the reader be constructed; the clip to measure is passed to
    // _getVersion directly.
    GetQRimage reader(std::make_shared<BitmapData>(1, 1));
    EXPECT_EQ(reader._getVersion(clip, colours[0], colours[1], colours[2]).version, 1u);

    // Past the top-left finder, its last pixel row turned into 16 even runs, as the jagged edge of
    // a turned symbol can look: one line must not outvote the others.
    const Rectangle tl = platform::getColorBoundsRect(clip, 0xFFFFFFFF, colours[0]);
    // tl.y + tl.height is the first row below the finder, so one less is its last row. The start
    // skips one pixel to the right of the finder.
    const int y = int(tl.y + tl.height) - 1, from = int(tl.x + tl.width) + 1;
    const int to = clip.width() - 27, run = (to - from + 1) / 16;
    // Even runs are white and odd ones coloured, starting with white. Integer division can leave
    // pixels over, and std::min puts them into run 15 instead of opening a seventeenth.
    for (int x = from; x <= to; ++x)
        clip.setPixel32(x, y, std::min((x - from) / run, 15) % 2 ? 0xFF123456 : kWhite);
    const VersionEstimate e = reader._getVersion(clip, colours[0], colours[1], colours[2]);
    EXPECT_EQ(e.version, 1u);
    EXPECT_NEAR(e.cellSize, 6, 0.5);
}

TEST(GetQRimage, SymbolsItCannotReadGiveNoEvent) {
    struct Case { const char* name; ModuleMatrix matrix; double angle; };
    ModuleMatrix brokenTiming = textSymbol("TIMING", 2);
    // Filling modules 8 to 16 of row 6 turns the horizontal timing pattern into one solid run. The
    // vertical one in column 6 still alternates, so the two directions disagree about the version.
    for (int x = 8; x < 25 - 8; ++x) brokenTiming[6][size_t(x)] = 1;
    const Case cases[] = {
        {"version 11", placeSymbol({}, 11, LevelBits::L, 0), 0},
        {"row and column estimates differ", brokenTiming, 0},
        {"half a turn", textSymbol("TURNED", 2), 180},
    };
    for (const Case& c : cases) {
        Scene s;
        s.angleDeg = c.angle;
        const ReadOutcome out = readPicture(composeScene(*renderSymbol(c.matrix, 4), s));
        EXPECT_EQ(out.grids, 0) << c.name;
    }
}

TEST(GetQRimage, TwoSymbolsGiveTwoEventsInDetectionOrder) {
    auto left = renderSymbol(textSymbol("LEFT", 1), 4);
    auto right = renderSymbol(textSymbol("RIGHT", 2), 4);
    auto pic = std::make_shared<BitmapData>(640, 300, false, 0xFFF4F4F0);
    pic->draw(*left, platform::Matrix::translation(40, 60));
    pic->draw(*right, platform::Matrix::translation(340, 40));
    const ReadOutcome out = readPicture(pic);
    // RIGHT comes first because it is drawn at y = 40 and LEFT at y = 60: components are labelled
    // from the top down, and the position from left to right counts only within a row.
    EXPECT_EQ(out.texts, (std::vector<std::string>{"RIGHT", "LEFT"}));
}

TEST(GetQRimage, PicturesWithoutASymbolEndWithoutAnEvent) {
    auto blank = std::make_shared<BitmapData>(640, 480, false, kWhite);
    auto noise = noisePicture(640, 480, 7);
    auto shapes = std::make_shared<BitmapData>(640, 480, false, 0xFFDDE8F0);
    for (int i = 0; i < 40; ++i) {
        const double x = (i * 97) % 600, y = (i * 61) % 440;
        shapes->fillRect({x, y, 12.0 + i % 7 * 9, 8.0 + i % 5 * 11}, 0xFF000000 | uint32_t(i * 0x050403));
        shapes->fillRect({x + 4, y + 3, 4, 4}, kWhite);
    }
    for (const auto& pic : {blank, noise, shapes}) {
        const ReadOutcome out = readPicture(pic);
        EXPECT_EQ(out.grids, 0);
        EXPECT_TRUE(out.texts.empty());
    }
}

TEST(GetQRimage, GridStopsAtTheBitmapEdgeAndOnAnEmptyRefinement) {
    // Describes an upright version 2 symbol with 4-pixel modules and a 20-pixel margin: 25 * 4 +
    // 40 = 140, the bitmap size below, with the far finders at 20 + 18 * 4 = 92.
    VersionEstimate est;
    est.version = 2;
    est.cellSize = 4;
    est.topLeftRect = {20, 20, 28, 28};
    est.topRightRect = {92, 20, 28, 28};
    est.bottomLeftRect = {20, 92, 28, 28};
    // Dark right up to the edge: the diagonal walk never meets white.
    BitmapData dark(140, 140, false, 0xFF88FFFE);
    EXPECT_FALSE(GetQRimage::_getGrid(dark, est));
    // All white: no dark pixel to refine the bottom-left finder's top row on.
    BitmapData white(140, 140, false, kWhite);
    EXPECT_FALSE(GetQRimage::_getGrid(white, est));
    // Estimates far outside the bitmap are rejected the same way.
    est.topRightRect.x = 1e12;
    EXPECT_FALSE(GetQRimage::_getGrid(dark, est));
}

TEST(GetQRimage, FinderCheckNeedsEveryDarkFinderModule) {
    const ModuleMatrix m = textSymbol("FINDER", 1);
    auto bitmap = renderSymbol(m, 1);
    EXPECT_TRUE(GetQRimage::findersIntact(*bitmap, 21));
    // The points sample different parts: the outer corner of the top-left ring, the lower right
    // corner of the top-right ring, a corner of the top-right core, and the centre of the
    // bottom-left core.
    for (auto [x, y] : {std::pair{0, 0}, {20, 6}, {16, 2}, {3, 17}}) {
        auto broken = bitmap->clone();
        broken->setPixel32(x + 4, y + 4, kWhite);
        EXPECT_FALSE(GetQRimage::findersIntact(*broken, 21)) << x << " " << y;
    }
    auto lightRing = bitmap->clone();
    lightRing->setPixel32(1 + 4, 1 + 4, kBlack);  // the light ring is not checked
    EXPECT_TRUE(GetQRimage::findersIntact(*lightRing, 21));
}
