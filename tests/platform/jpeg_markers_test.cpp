// A JPEG's frame and scan headers, followed in its bytes however a reader's buffers split them.
#include "bench/hostile_pictures.h"
#include "platform/media/JpegMarkers.h"

#include <gtest/gtest.h>

#include <algorithm>

using platform::JpegMarkers;

namespace {

// The markers of `bytes` taken in pieces of `piece` bytes.
JpegMarkers markersOf(const hostile::Bytes& bytes, std::size_t piece) {
    JpegMarkers markers;
    // A piece is clipped to what is left, so ten bytes in pieces of seven go in as 7 and 3. The
    // piece must be at least one byte, or the loop would not advance.
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        markers.take(bytes.data() + at, std::min(piece, bytes.size() - at));
    return markers;
}

}  // namespace

TEST(JpegMarkers, FollowTheHeadersWhereverTheBytesAreSplit) {
    const auto sample = [](int x, int y, int k) { return hostile::photoSample(x, y, k, 72, 40); };
    const struct {
        const char* name;
        hostile::JpegRecipe recipe;
        bool arithmetic;
    } codings[] = {
        {"baseline", {}, false},
        {"progressive", {.progressive = true}, false},
        {"arithmetic-coded", {.arithmetic = true}, true},
        {"arithmetic-coded progressive", {.arithmetic = true, .progressive = true}, true},
        {"a scan per component", {.scans = hostile::kScanPerComponent, .scanCount = 3}, false},
    };
    for (const auto& coding : codings) {
        hostile::JpegRecipe recipe = coding.recipe;
        recipe.width = 72, recipe.height = 40;
        const hostile::Bytes bytes = hostile::jpegBytes(recipe, sample);
        const hostile::Bytes lastScanLost = hostile::withoutLastScan(bytes);
        // Pieces of one byte split each marker and length field, pieces of seven put the cuts at
        // shifting places in the headers, and the full size hands over the file in one take.
        for (const std::size_t piece : {std::size_t(1), std::size_t(7), bytes.size()}) {
            SCOPED_TRACE(std::string(coding.name) + " in pieces of " + std::to_string(piece));
            const JpegMarkers markers = markersOf(bytes, piece);
            ASSERT_TRUE(markers.frameSeen());
            EXPECT_EQ(markers.width(), 72u);
            EXPECT_EQ(markers.height(), 40u);
            EXPECT_EQ(markers.components(), 3);
            EXPECT_EQ(markers.arithmetic(), coding.arithmetic);
            EXPECT_TRUE(markers.everyComponentScanned());
            // Only the recipe with a scan list of its own is tried with its last scan gone: three
            // scans serve three components, so the loss leaves one component without a scan.
            if (coding.recipe.scans) {
                EXPECT_FALSE(markersOf(lastScanLost, piece).everyComponentScanned());
            }
        }
    }
}

// A header cut short tells nothing; bytes past the end marker are not followed.
TEST(JpegMarkers, TellNothingOfHeadersCutShortOrPastTheEnd) {
    const hostile::Bytes bytes =
        hostile::jpegBytes({}, [](int x, int y, int k) { return std::uint8_t(x + y + k); });
    const unsigned char baselineFrame[] = {0xFF, 0xC0};
    const auto frame =
        std::search(bytes.begin(), bytes.end(), std::begin(baselineFrame), std::end(baselineFrame));
    ASSERT_NE(frame, bytes.end());
    // Eight bytes cover the marker (2), length (2), precision (1), height (2) and the first half
    // of the width, so the header stops inside a field.
    EXPECT_FALSE(markersOf(hostile::Bytes(bytes.begin(), frame + 8), 1).frameSeen());
    // A start marker followed at once by an end marker; the complete JPEG appended behind them has
    // a good frame header that must stay unnoticed.
    hostile::Bytes twice = {0xFF, 0xD8, 0xFF, 0xD9};
    twice.insert(twice.end(), bytes.begin(), bytes.end());
    EXPECT_FALSE(markersOf(twice, 5).frameSeen());
}
