/*
 * Takes each candidate from the detector through three gates: a version estimate from runs along
 * the timing patterns, a grid sampled between four reference points, and a check of the finders in
 * that grid. A candidate that fails a gate is skipped and the next one is tried. The finder
 * rectangles located by colour for the estimate travel with it and anchor the sampling. Pixels are
 * judged by their red byte, with 255 as white.
 */
#include "qr/reader/GetQRimage.h"

#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qr {

using platform::BitmapData;
using platform::BitmapDataPtr;
using platform::Point;
using platform::Rectangle;

namespace {

constexpr uint32_t kWhiteRGB = 0xFFFFFF;
constexpr uint32_t kMarker = 0xFFCCFFFF;
constexpr int kLineInset = 26;  // the clip's 20-pixel margin and a little more

uint32_t redByte(const BitmapData& b, int x, int y) { return (b.getPixel32(x, y) >> 16) & 0xFF; }

// Truncation toward zero that sends NaN and far-off values outside any bitmap.
int pixelCoord(double v) {
    if (!std::isfinite(v) || std::abs(v) > 1e9) return std::numeric_limits<int>::min();
    return int(v);
}

// Runs of equal red bytes along one line; 0 for a line that starts white or whose white runs
// are uneven (each must lie strictly between 0.5 and 1.5 times their mean).
template <class Red>
int timingRuns(int from, int to, Red red) {
    if (from > to || red(from) == 255) return 0;
    int runs = 0, length = 0;
    uint32_t last = 0;
    std::vector<int> whiteRuns;
    for (int i = from; i <= to; ++i) {
        uint32_t r = red(i);
        // A run ends at any change of the red byte, so two touching dark colours with different
        // red count as two runs.
        if (i == from || r != last) {
            if (i != from && last == 255) whiteRuns.push_back(length);
            ++runs;
            length = 0;
        }
        ++length;
        last = r;
    }
    if (last == 255) whiteRuns.push_back(length);
    if (whiteRuns.empty()) return runs;
    double mean = 0;
    for (int w : whiteRuns) mean += w;
    mean /= double(whiteRuns.size());
    // White runs of 5, 5, 5 and 12 have a mean of 6.75 and an upper limit of 10.125, so the 12
    // rejects the line.
    for (int w : whiteRuns)
        if (!(w > 0.5 * mean && w < 1.5 * mean)) return 0;
    return runs;
}

// Version v has 4v + 3 alternating modules between the finders, and each finder adds one run: 9
// runs for version 1, 13 for version 2. Rounding down matters below 9: 8 runs give 0, which is
// rejected, where truncation would give 1.
int versionFromRuns(int runs) { return int(std::floor((runs - 9) / 4.0)) + 1; }

// The runs count most rows agree on (the larger on a tie; 0 when no row is valid). A line on the
// jagged edge of a turned finder can pass the white-run test with extra runs, so the largest count
// alone is not to be trusted.
int agreedRuns(const std::vector<int>& counts) {
    int best = 0, bestVotes = 0;
    for (int c : counts) {
        if (c == 0) continue;
        const int votes = int(std::count(counts.begin(), counts.end(), c));
        if (votes > bestVotes || (votes == bestVotes && c > best)) best = c, bestVotes = votes;
    }
    return best;
}

Point centre(const Rectangle& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

}  // namespace

// Members are initialised in declaration order, so _imageSource copies the pointer before detecter
// takes it by move, and _resultImage exists before _results copies it.
GetQRimage::GetQRimage(BitmapDataPtr imageSource)
    : _imageSource(imageSource), detecter(std::move(imageSource)),
      _resultImage(std::make_shared<BitmapData>(1, 1, false, 0xFFFFFFFF)),
      _results{_resultImage, _resultArray} {}

void GetQRimage::process() {
    for (const DetectionResult& found : detecter.detect()) {
        VersionEstimate estimate = _getVersion(*found.image, found.borderColors[0],
                                               found.borderColors[1], found.borderColors[2]);
        if (estimate.version == 0) continue;
        auto grid = _getGrid(*found.image, estimate);
        if (!grid) continue;
        _results = *grid;
        _resultImage = grid->first;
        _resultArray = grid->second;
        if (!findersIntact(*_resultImage, int(_resultArray.size()))) continue;
        QRreaderEvent event(QRreaderEvent::QR_IMAGE_READ_COMPLETE, _resultImage, _resultArray);
        dispatchEvent(event);
    }
}

VersionEstimate GetQRimage::_getVersion(const BitmapData& bitmap, uint32_t c0, uint32_t c1,
                                        uint32_t c2) const {
    VersionEstimate e;
    e.topLeftRect = platform::getColorBoundsRect(bitmap, 0xFFFFFFFF, c0);
    e.topRightRect = platform::getColorBoundsRect(bitmap, 0xFFFFFFFF, c1);
    e.bottomLeftRect = platform::getColorBoundsRect(bitmap, 0xFFFFFFFF, c2);
    const Rectangle& tl = e.topLeftRect;
    const int w = bitmap.width(), h = bitmap.height();

    std::vector<int> rows, columns;
    // The timing patterns lie level with the bottom module row and the right module column of the
    // top-left finder. Nine lines, from 8 pixels inside each edge up to the edge, are read so that
    // a few bad ones can be outvoted.
    for (int o = -8; o <= 0; ++o) {
        const int y = int(tl.y + tl.height) + o;
        rows.push_back(timingRuns(kLineInset, w - kLineInset - 1,
                                  [&](int x) { return redByte(bitmap, x, y); }));
        const int x = int(tl.x + tl.width) + o;
        columns.push_back(timingRuns(kLineInset, h - kLineInset - 1,
                                     [&](int yy) { return redByte(bitmap, x, yy); }));
    }
    const int vH = versionFromRuns(agreedRuns(rows)), vV = versionFromRuns(agreedRuns(columns));
    // Both directions must agree on a version in range; otherwise the estimate goes back with
    // version still 0 and only the rectangles filled in.
    if (vH != vV || vH < int(_minVersion) || vH > int(_maxVersion)) return e;
    e.version = unsigned(vH);
    // From the left edge of one finder to the right edge of the other there are 4v + 17 modules:
    // 210 pixels in version 1 make 10 per module.
    e.cellSize = (e.topRightRect.x + e.topRightRect.width - tl.x) / (4.0 * vH + 17);
    return e;
}

std::optional<std::pair<BitmapDataPtr, ModuleMatrix>> GetQRimage::_getGrid(
    BitmapData& bitmap, const VersionEstimate& est) {
    const int n = 4 * int(est.version) + 17;
    // Modules from the finder centre at index 3 to index n - 7, the span between the reference
    // points below; 11 for version 1.
    const double k = n - 10;
    const Rectangle &tl = est.topLeftRect, &tr = est.topRightRect, &bl = est.bottomLeftRect;
    const Point tlc = centre(tl), trc = centre(tr), blc = centre(bl);
    // A finder is 7 modules wide, so a fourteenth of its width is half a module: this is the
    // middle of column n - 7 in row 3. blt is its counterpart in row n - 7, column 3.
    const Point trl{tr.x + tr.width / 14, tr.y + tr.height / 2};
    Point blt{bl.x + bl.width / 2, bl.y + bl.height / 14};

    // The alignment pattern's light ring, reached along the diagonal from module (n-7, n-7).
    int b = 0;
    for (int f = 1;; ++f) {
        const int x = pixelCoord(tr.x + f), y = pixelCoord(bl.y + f);
        if (x < 0 || y < 0 || x >= bitmap.width() || y >= bitmap.height()) return std::nullopt;
        if (bitmap.getPixel(x, y) == kWhiteRGB) {
            b = f;
            break;
        }
    }
    const int sx = pixelCoord(tr.x + b), sy = pixelCoord(bl.y + b);
    const Rectangle ring = platform::floodFill(bitmap, sx, sy, kMarker);
    // Filling again from the same seed turns the marker back to white; its red byte 0xCC would
    // otherwise be sampled as dark.
    platform::floodFill(bitmap, sx, sy, 0xFFFFFFFF);
    Point ap = centre(ring);
    // Version 1 has no alignment pattern, so module (14, 14) is derived from the finder centres,
    // which are 14 modules apart: it lies 11 of those 14 along each side.
    if (est.version == 1)
        ap = {blc.x + (trc.x - tlc.x) * 11 / 14, trc.y + (blc.y - tlc.y) * 11 / 14};

    // Refine the bottom-left finder's top row on the dark pixels around it.
    const int column = pixelCoord(blt.x);
    double sum = 0;
    int count = 0;
    for (int y = pixelCoord(blt.y - est.cellSize); y <= blt.y + est.cellSize; ++y) {
        // Ends the search at once for an unusable start, which would otherwise count up from the
        // smallest int.
        if (y == std::numeric_limits<int>::min()) return std::nullopt;
        if (bitmap.getPixel(column, y) != kWhiteRGB) {
            sum += y;
            ++count;
        }
    }
    if (count == 0) return std::nullopt;
    // The mean row of the dark pixels is averaged with the position derived from the rectangle;
    // blt.y may change only after the loop, whose bounds depend on it.
    blt.y = (blt.y + sum / count) / 2;

    // One k-th of the span is one module, so 3 steps back reach the middle of column 0, and the 6
    // steps forward below reach column n - 1.
    const Point p0{tlc.x - (trl.x - tlc.x) * 3 / k, tlc.y - (trl.y - tlc.y) * 3 / k};
    const Point p1{blt.x - (ap.x - blt.x) * 3 / k, blt.y - (ap.y - blt.y) * 3 / k};
    const double x2 = trl.x + (trl.x - tlc.x) * 6 / k;
    const double x3 = ap.x + (ap.x - blt.x) * 6 / k;
    const double mTop = (tlc.y - trl.y) / (tlc.x - trl.x);
    const double mBot = (blt.y - ap.y) / (blt.x - ap.x);

    auto image = std::make_shared<BitmapData>(n + 8, n + 8, false, 0xFFFFFFFF);
    ModuleMatrix matrix(size_t(n), std::vector<int>(size_t(n), 0));
    for (int r = 0; r < n; ++r) {
        // Row 3 gives t = 0 and row n - 7 gives t = k; rows outside that span are extrapolated
        // along the same lines.
        const double t = r - 3;
        // The slope shifts gradually from the top line's to the bottom line's, so the two need not
        // be parallel.
        const double slope = mTop + (mBot - mTop) * t / k;
        const Point left{p0.x + (p1.x - p0.x) * t / k, p0.y + (p1.y - p0.y) * t / k};
        const double right = x2 + (x3 - x2) * t / k;
        const double intercept = left.y - slope * left.x;
        for (int c = 0; c < n; ++c) {
            const double x = left.x + (double(c) / (n - 1)) * (right - left.x);
            const double y = slope * x + intercept;
            if (redByte(bitmap, pixelCoord(x), pixelCoord(y)) == 255) continue;
            matrix[size_t(r)][size_t(c)] = 1;
            // The offset of 4 leaves a white margin of four modules on every side: version 1 gives
            // a 29 by 29 image with module (0, 0) at pixel (4, 4).
            image->setPixel32(c + 4, r + 4, 0xFF000000);
        }
    }
    return std::make_pair(image, std::move(matrix));
}

bool GetQRimage::findersIntact(const BitmapData& moduleBitmap, int n) {
    const int origins[3][2] = {{0, 0}, {n - 7, 0}, {0, n - 7}};
    for (const auto& o : origins) {
        for (int r = 0; r < 7; ++r) {
            for (int c = 0; c < 7; ++c) {
                const bool ring = r == 0 || r == 6 || c == 0 || c == 6;
                const bool core = r >= 2 && r <= 4 && c >= 2 && c <= 4;
                // Only the outer ring and the 3 by 3 core are tested; the light ring between them
                // may hold anything. The 4 skips the margin added when the grid was drawn.
                if ((ring || core) && moduleBitmap.getPixel(o[0] + c + 4, o[1] + r + 4) != 0)
                    return false;
            }
        }
    }
    return true;
}

}  // namespace qr
