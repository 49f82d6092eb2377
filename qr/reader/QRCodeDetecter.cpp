/*
 * Finds QR symbols in a picture by their three corner marks and cuts them out as upright squares.
 * Control runs through detect(): the source is thresholded into the working bitmap bd, black
 * components are repainted in their label colours, ring-shaped ones become finder candidates,
 * candidates are grouped into right-angled triples, and a clip is drawn per triple. The steps
 * share bd and must keep this order, since the marker test and the clips both read labelled
 * pixels. The clips stay parallel to the triples, with null for a triple that could not be
 * clipped.
 */
#include "qr/reader/QRCodeDetecter.h"

#include "platform/Platform.h"
#include "qr/reader/LabelingClass.h"

#include <cmath>
#include <stdexcept>

namespace qr {

using platform::BitmapData;
using platform::BitmapDataPtr;
using platform::Matrix;
using platform::Point;
using platform::Rectangle;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;
// Labels count down from here, so no label equals white and finderRuns sees a labelled pixel as
// dark.
constexpr uint32_t kFirstLabel = 0xFF88FFFE;
constexpr uint32_t kMinComponent = 10;
constexpr double kClipMargin = 20;
// A picture full of finder-like marks makes right-angled triples by the thousand, each clipped
// into a bitmap of its own; real pictures have a handful. Past these limits the rest is dropped.
constexpr size_t kMaxCandidates = 256;
constexpr size_t kMaxTriples = 32;

// Run lengths of [dark, light, dark, light, dark] along `count` pixels from `read(j)`, light
// meaning RGB exactly white; light pixels before the first dark one are skipped.
template <class Read>
std::array<int, 5> finderRuns(int count, Read read) {
    // Runs not reached stay 0, which isMarker rejects, and the start of a sixth run ends the scan
    // uncounted. Reading one light, three dark, two light and one dark pixel gives {3, 2, 1, 0,
    // 0}.
    std::array<int, 5> runs{};
    int index = 0;
    bool started = false, lastDark = true;
    for (int j = 0; j < count; ++j) {
        bool dark = read(j) != 0xFFFFFF;
        if (!started) {
            if (!dark) continue;
            started = true;
        } else if (dark != lastDark) {
            if (++index == 5) break;
        }
        lastDark = dark;
        ++runs[size_t(index)];
    }
    return runs;
}

int truncated(double v) { return int(v); }

}  // namespace

// `source` has been moved from by the time the body runs, so the null test looks at the member,
// and it must come before the size is read.
QRCodeDetecter::QRCodeDetecter(BitmapDataPtr source) : image(std::move(source)) {
    if (!image) throw std::invalid_argument("Invalid BitmapData size");
    bd = std::make_shared<BitmapData>(image->width(), image->height(), true, 0x00000000);
}

// u is the module width implied by the total, a finder being 1 + 1 + 3 + 1 + 1 = 7 modules wide.
// For {7, 7, 21, 7, 7} u is 7, so a thin run must lie between 1.75 and 12.25 and the middle one
// between 15.75 and 26.25. A zero run fails its strict lower bound.
bool QRCodeDetecter::isMarker(const std::array<int, 5>& runs) {
    double u = double(runs[0] + runs[1] + runs[2] + runs[3] + runs[4]) / 7;
    for (size_t i : {0, 1, 3, 4})
        if (!(runs[i] > 0.25 * u && runs[i] < 1.75 * u)) return false;
    return runs[2] > 2.25 * u && runs[2] < 3.75 * u;
}

std::vector<DetectionResult> QRCodeDetecter::detect() {
    bd->lock();
    binariser.run(*bd, *image, uint8_t((threshold >> 8) & 0xFF));  // the green byte decides
    LabelingClass labels;
    labels.Labeling(*bd, kMinComponent, kFirstLabel, true);
    std::vector<FinderCandidate> borders = _searchBorders(*bd, labels.getRects(), labels.getColors());
    std::vector<FinderTriple> codes = _searchCode(borders);
    std::vector<BitmapDataPtr> clips = _clipCodes(*bd, codes);
    bd->unlock();

    std::vector<DetectionResult> results;
    for (size_t i = 0; i < codes.size(); ++i) {
        if (!clips[i]) continue;
        DetectionResult r;
        r.image = clips[i];
        for (size_t f = 0; f < 3; ++f) {
            r.borderColors[f] = codes[i][f].borderColor;
            r.originalLocation[f] = codes[i][f].borderRect;
        }
        results.push_back(std::move(r));
    }
    return results;
}

// Tests the centre row and then the centre column of a component's box, so a shape must show the
// finder pattern both ways. The ring and its core carry different labels, but both count as dark
// in the runs.
std::vector<FinderCandidate> QRCodeDetecter::_searchBorders(
    const BitmapData& bmp, const std::vector<Rectangle>& rects,
    const std::vector<uint32_t>& colors) const {
    std::vector<FinderCandidate> found;
    for (size_t i = 0; i < rects.size() && i < colors.size(); ++i) {
        const Rectangle& r = rects[i];
        const uint32_t c = colors[i];
        const int cx = truncated(r.x + r.width * 0.5), cy = truncated(r.y + r.height * 0.5);
        if (bmp.getPixel32(cx, cy) == c) continue;  // fills its own centre: no separate core
        auto across = finderRuns(int(r.width), [&](int j) {
            return bmp.getPixel(truncated(r.x + j), cy);
        });
        if (!isMarker(across)) continue;
        auto down = finderRuns(int(r.height), [&](int j) {
            return bmp.getPixel(cx, truncated(r.y + j));
        });
        if (!isMarker(down)) continue;
        found.push_back({c, r});
    }
    return found;
}

// Takes i to j as one leg of the right angle and looks for k a quarter turn away at either end,
// within an eighth of the leg's length on both axes. The order pushed keeps the turn from second
// to third the same, which gives _clipCodes a positive p.y. With i at (0, 0), j at (80, 0) and k
// at (0, 80), v is (-80, 0), the first test expects (0, 80) and the triple is {i, j, k}.
std::vector<FinderTriple> QRCodeDetecter::_searchCode(
    const std::vector<FinderCandidate>& borders) const {
    std::vector<FinderTriple> triples;
    const size_t n = std::min(borders.size(), kMaxCandidates);
    auto corner = [&](size_t m) { return Point{borders[m].borderRect.x, borders[m].borderRect.y}; };
    // Written as an addition because n is unsigned: n - 2 would wrap for fewer than two
    // candidates.
    for (size_t i = 0; i + 2 < n; ++i) {
        for (size_t j = i + 1; j + 1 < n; ++j) {
            const Point pi = corner(i), pj = corner(j);
            const Point v{pi.x - pj.x, pi.y - pj.y};
            const double d = std::hypot(v.x, v.y) / 8;
            for (size_t k = j + 1; k < n; ++k) {
                const Point pk = corner(k);
                auto isNear = [&](Point q) {
                    return std::abs(pk.x - q.x) < d && std::abs(pk.y - q.y) < d;
                };
                const auto& bi = borders[i];
                const auto& bj = borders[j];
                const auto& bk = borders[k];
                if (triples.size() == kMaxTriples) return triples;
                if (isNear({pi.x + v.y, pi.y - v.x}))
                    triples.push_back({bi, bj, bk});
                else if (isNear({pi.x - v.y, pi.y + v.x}))
                    triples.push_back({bi, bk, bj});
                else if (isNear({pj.x + v.y, pj.y - v.x}))
                    triples.push_back({bj, bk, bi});
                else if (isNear({pj.x - v.y, pj.y + v.x}))
                    triples.push_back({bj, bi, bk});
            }
        }
    }
    return triples;
}

std::vector<BitmapDataPtr> QRCodeDetecter::_clipCodes(const BitmapData& bmp,
                                                      const std::vector<FinderTriple>& codes) const {
    std::vector<BitmapDataPtr> clips;
    for (const FinderTriple& t : codes) {
        const Rectangle &r0 = t[0].borderRect, &r1 = t[1].borderRect, &r2 = t[2].borderRect;
        const Point e1{r1.x - r0.x, r1.y - r0.y}, e2{r2.x - r0.x, r2.y - r0.y};
        const double theta = std::atan2(e1.y, e1.x);
        // A square of side s turned by theta has a bounding box s * (|cos| + |sin|) wide, so this
        // recovers half the true side. An upright box 70 wide gives 35, and so does one about 99
        // wide at 45 degrees.
        const double h = (r0.width * 0.5) / (std::abs(std::cos(theta)) + std::abs(std::sin(theta)));
        const double len = std::hypot(e1.x, e1.y);
        // e2 turned back by theta: p.y is its extent at right angles to the first edge, p.x its
        // lean along that edge.
        const Point p{e2.x * std::cos(-theta) - e2.y * std::sin(-theta),
                      e2.x * std::sin(-theta) + e2.y * std::cos(-theta)};

        // Puts the centre of the corner finder at the origin first, so that the rotation turns
        // about it.
        Matrix m = Matrix::translation(-(r0.x + r0.width / 2), -(r0.y + r0.height / 2));
        m.rotate(-theta);
        m.translate(h + kClipMargin, h + kClipMargin);
        // Shear and stretch that take p to (0, len), making both edges equal and square to each
        // other. A zero p.y yields non-finite values here, and the test below keeps that matrix
        // from being drawn.
        m = Matrix{1, 0, -(p.x / p.y), len / p.y, 0, 0} * m;

        // Centre distance plus half a finder and a margin at both ends: h = 35 and len = 140 give
        // 70 + 140 + 40 = 250.
        const double side = 2 * h + len + 2 * kClipMargin;
        BitmapDataPtr clip;
        // p.y is about |e1| for any right-angled triple; a flat one cannot be unsheared.
        if (p.y >= 1 && side >= 1 && side < 8192) {
            try {
                clip = std::make_shared<BitmapData>(int(side), int(side), true, kWhite);
                clip->draw(bmp, m, false);
            } catch (const std::invalid_argument&) {
                clip.reset();  // larger than a bitmap can be: not a symbol we can read
            }
        }
        // A null is pushed as well, because detect() pairs clips[i] with codes[i].
        clips.push_back(clip);
    }
    return clips;
}

}  // namespace qr
