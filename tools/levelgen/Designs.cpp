/*
 * Builds random cube levels by choosing a set of ground columns and then stacking cubes on it. The
 * ground is a 64-bit mask, one bit per cell of an 8 by 8 board, so growing, mirroring and
 * connectivity tests are done on masks. makeDesign passes the request to the generator of the
 * family; several start from footprint, and terraces and shells add heights from profile. Their
 * cube counts only approximate the request, so fitSize then adds or removes cubes until the count
 * is exact or reports failure. Random choices come from the Rng passed in, so reordering its draws
 * changes the levels a seed gives.
 */
#include "tools/levelgen/Designs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

namespace levelgen {
namespace {

using Mask = std::uint64_t;

// A shift by 1 steps along y and a shift by 8 along x. A y step off the end of a byte lands in the
// neighbouring byte, so bit 0 is cleared after a left shift and bit 7 after a right shift.
constexpr Mask kNotFirstY = ~0x0101010101010101ull;
constexpr Mask kNotLastY = ~0x8080808080808080ull;
// Gives the neighbours of the cells in m, not m itself: a lone cell yields its neighbours without
// the cell. Callers OR m back in to grow a region, or mask it out to get the cells just outside
// it.
Mask spread(Mask m) { return (m << 8) | (m >> 8) | ((m << 1) & kNotFirstY) | ((m >> 1) & kNotLastY); }

// onGround comes first so that cells off the board read as empty. edgeDistance relies on this when
// it looks one step past the border.
bool inMask(Mask m, int x, int y) { return onGround(x, y) && (m & groundMask(x, y)); }

// Both corners are inclusive: x0 = 2 and x1 = 6 give width 5 and centre 4. An even width puts the
// centre on a half, between two cells.
struct Box {
    int x0, y0, x1, y1;
    int w() const { return x1 - x0 + 1; }
    int h() const { return y1 - y0 + 1; }
    double cx() const { return (x0 + x1) / 2.0; }
    double cy() const { return (y0 + y1) / 2.0; }
};

Box centredBox(int w, int h, Rng& rng) {
    w = std::clamp(w, 1, 8);
    h = std::clamp(h, 1, 8);
    // An odd remainder cannot be split evenly, so a random draw picks the side that gets the extra
    // column. For w = 5 three columns are left over and the box covers 2 to 6 or 3 to 7.
    const int x0 = 1 + (8 - w) / 2 + ((8 - w) % 2 ? rng.range(0, 1) : 0);
    const int y0 = 1 + (8 - h) / 2 + ((8 - h) % 2 ? rng.range(0, 1) : 0);
    return {x0, y0, x0 + w - 1, y0 + h - 1};
}

Mask rectMask(int x0, int y0, int x1, int y1) {
    Mask m = 0;
    // The rectangle is clipped to the board, and reversed corners give an empty mask. Callers can
    // therefore pass boxes that reach past the border.
    for (int x = std::max(1, x0); x <= std::min(8, x1); ++x)
        for (int y = std::max(1, y0); y <= std::min(8, y1); ++y) m |= groundMask(x, y);
    return m;
}
Mask rectMask(const Box& b) { return rectMask(b.x0, b.y0, b.x1, b.y1); }

Mask transpose(Mask m) {
    Mask out = 0;
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 8; ++y)
            if (inMask(m, x, y)) out |= groundMask(y, x);
    return out;
}

// Reflects within the box, not the board: in a box from x = 2 to 6, column 3 goes to 5. Images
// that fall off the board are dropped.
Mask mirrorX(Mask m, const Box& b) {
    Mask out = 0;
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 8; ++y)
            if (inMask(m, x, y) && onGround(b.x0 + b.x1 - x, y)) out |= groundMask(b.x0 + b.x1 - x, y);
    return out;
}
// Swapping the axes turns a mirror along y into one along x. The box must have its axes swapped
// too, or the reflection would use the wrong centre line.
Mask mirrorY(Mask m, const Box& b) { return transpose(mirrorX(transpose(m), {b.y0, b.x0, b.y1, b.x1})); }

// The symmetry a design keeps: none, the screen's left-right (x <-> y), or
// a mirror along one ground axis.
enum class Symmetry { None, Screen, AxisX, AxisY };

Mask symmetrize(Mask m, Symmetry s, const Box& b) {
    switch (s) {
    case Symmetry::Screen: return m | transpose(m);
    case Symmetry::AxisX: return m | mirrorX(m, b);
    case Symmetry::AxisY: return m | mirrorY(m, b);
    case Symmetry::None: break;
    }
    return m;
}

Symmetry pickSymmetry(Rng& rng, const Box& b) {
    const int r = rng.range(0, 9);
    // Transposing keeps a shape in place only if its box is square and lies on the diagonal. For
    // other boxes these draws fall through to AxisX, which makes that mirror more likely.
    if (r < 4 && b.x0 == b.y0 && b.w() == b.h()) return Symmetry::Screen;
    if (r < 6) return Symmetry::AxisX;
    if (r < 8) return Symmetry::AxisY;
    return Symmetry::None;
}

Mask largestPart(Mask m) {
    Mask best = 0;
    Mask rest = m;
    while (rest) {
        // Isolates the lowest set bit as a seed, then floods through m until nothing is added.
        // Each part found is removed from rest, so the outer loop ends; on a tie the earlier part
        // stays, and an empty mask returns 0.
        Mask part = rest & (~rest + 1);
        for (;;) {
            const Mask next = (part | spread(part)) & m;
            if (next == part) break;
            part = next;
        }
        if (std::popcount(part) > std::popcount(best)) best = part;
        rest &= ~part;
    }
    return best;
}

// A 4-connected ground shape of roughly `area` cells, about the centre.
Mask footprint(int area, Rng& rng, Box* boxOut) {
    // The area is a target, not a promise: borders, rings, holes and mirroring all change the
    // count. boxOut receives the box used for mirroring, which may be larger than the final shape.
    area = std::clamp(area, 2, 64);
    const int kind = rng.range(0, 9);
    const double aspect = 0.6 + rng.unit() * 0.8;
    // Width comes from the aspect and height is the area divided by it, rounded up. Area 20 with
    // aspect 1 gives w = 4 and h = (20 + 3) / 4 = 5.
    int w = std::clamp(static_cast<int>(std::lround(std::sqrt(area * aspect))), 1, 8);
    int h = std::clamp((area + w - 1) / w, 1, 8);
    Mask m = 0;
    Box b = centredBox(w, h, rng);
    switch (kind) {
    case 0: // plain rectangle
        m = rectMask(b);
        break;
    case 1: { // ring
        w = std::clamp(w + 2, 3, 8);
        h = std::clamp(h + 2, 3, 8);
        b = centredBox(w, h, rng);
        const int t = (w >= 6 && h >= 6 && area > 24) ? 2 : 1;
        m = rectMask(b) & ~rectMask(b.x0 + t, b.y0 + t, b.x1 - t, b.y1 - t);
        break;
    }
    case 2: { // cross
        w = std::clamp(w + 2, 3, 8);
        h = std::clamp(h + 2, 3, 8);
        b = centredBox(w, h, rng);
        const int t = rng.range(1, std::max(1, std::min(w, h) / 3));
        const int cx = b.x0 + (w - t) / 2, cy = b.y0 + (h - t) / 2;
        m = rectMask(cx, b.y0, cx + t - 1, b.y1) | rectMask(b.x0, cy, b.x1, cy + t - 1);
        break;
    }
    case 3: { // diamond
        // A diamond of radius r has 2r² + 2r + 1 cells, so the root of half the area is a close
        // radius. At r = 4 the nine-cell width is cut to 8 and the centre falls between cells.
        const int r = std::clamp(static_cast<int>(std::lround(std::sqrt(area / 2.0))), 1, 4);
        b = centredBox(2 * r + 1 > 8 ? 8 : 2 * r + 1, 2 * r + 1 > 8 ? 8 : 2 * r + 1, rng);
        for (int x = b.x0; x <= b.x1; ++x)
            for (int y = b.y0; y <= b.y1; ++y)
                if (std::abs(x - b.cx()) + std::abs(y - b.cy()) <= r + 0.01) m |= groundMask(x, y);
        break;
    }
    case 4: { // snake
        w = std::clamp(w + 1, 3, 8);
        h = std::clamp(h + 1, 3, 8);
        b = centredBox(w, h, rng);
        bool right = rng.chance(0.5);
        for (int y = b.y0; y <= b.y1; ++y) {
            // Even rows are full and odd rows hold a single linking cell, at alternating ends, so
            // the path folds back and forth.
            if ((y - b.y0) % 2 == 0) {
                m |= rectMask(b.x0, y, b.x1, y);
            } else {
                m |= right ? groundMask(b.x1, y) : groundMask(b.x0, y);
                right = !right;
            }
        }
        if (rng.chance(0.5)) {
            m = transpose(m);
            b = {b.y0, b.x0, b.y1, b.x1};
        }
        *boxOut = b;
        // Returns before the symmetry step, since a mirrored copy would fill the gaps between the
        // folds.
        return m;
    }
    case 5: { // two rooms and a corridor
        // Rooms are at most 4 wide, so two of them fit the board side by side. With rw = 3 and gap
        // = 1 they cover columns 1 to 3 and 5 to 7.
        const int rw = std::clamp(w / 2 + 1, 2, 4), rh = std::clamp(h, 2, 4);
        b = centredBox(8, rh + 2, rng);
        const int gap = rng.range(0, std::max(0, 8 - 2 * rw));
        const int ax0 = 1 + (8 - 2 * rw - gap) / 2;
        const int bx0 = ax0 + rw + gap;
        m = rectMask(ax0, b.y0, ax0 + rw - 1, b.y0 + rh - 1) | rectMask(bx0, b.y0 + 2, bx0 + rw - 1, b.y1);
        // The second room starts two rows below the first. The corridor runs in the row between
        // their tops and ends right above the second room's corner, so the two stay linked even
        // when gap is 0.
        m |= rectMask(ax0 + rw - 1, b.y0 + 1, bx0, b.y0 + 1);
        b = {ax0, b.y0, bx0 + rw - 1, b.y1};
        break;
    }
    case 6: { // L or U
        w = std::clamp(w + 1, 3, 8);
        h = std::clamp(h + 1, 3, 8);
        b = centredBox(w, h, rng);
        const int t = std::max(1, std::min(w, h) / 3 + rng.range(0, 1));
        const int which = rng.range(0, 2);
        const Mask left = rectMask(b.x0, b.y0, b.x0 + t - 1, b.y1);
        const Mask right = rectMask(b.x1 - t + 1, b.y0, b.x1, b.y1);
        const Mask bottom = rectMask(b.x0, b.y1 - t + 1, b.x1, b.y1);
        const Mask top = rectMask(b.x0, b.y0, b.x1, b.y0 + t - 1);
        if (which == 0) m = left | bottom;             // L
        else if (which == 1) m = left | bottom | right; // U
        else m = left | right | top;                    // U the other way
        break;
    }
    case 7: { // ring with spokes
        w = std::clamp(w + 2, 5, 8);
        h = std::clamp(h + 2, 5, 8);
        b = centredBox(w, h, rng);
        m = rectMask(b) & ~rectMask(b.x0 + 1, b.y0 + 1, b.x1 - 1, b.y1 - 1);
        const int cx = b.x0 + w / 2, cy = b.y0 + h / 2;
        m |= rectMask(cx, b.y0, cx, b.y1);
        if (rng.chance(0.5)) m |= rectMask(b.x0, cy, b.x1, cy);
        break;
    }
    default: { // a grown blob
        Mask grown = groundMask(static_cast<int>(b.cx()), static_cast<int>(b.cy()));
        const Mask limit = rectMask(b.x0 - 1, b.y0 - 1, b.x1 + 1, b.y1 + 1);
        // Stops at just over half the area, because mirroring may add up to as many cells again.
        // An area of 30 stops at 17 cells, the first count not below 16.5.
        while (std::popcount(grown) < area * 0.55) {
            const Mask edge = spread(grown) & limit & ~grown;
            if (!edge) break;
            // Picks a random edge cell by clearing the k lowest set bits and then isolating the
            // lowest one left.
            int k = rng.range(0, std::popcount(edge) - 1);
            Mask e = edge;
            while (k--) e &= e - 1;
            grown |= e & (~e + 1);
        }
        m = grown;
        // The blob may grow one cell beyond its starting box, so the box is widened to match and
        // clipped to the board before it serves as the mirror frame.
        b = {b.x0 - 1, b.y0 - 1, b.x1 + 1, b.y1 + 1};
        b = {std::max(1, b.x0), std::max(1, b.y0), std::min(8, b.x1), std::min(8, b.y1)};
        break;
    }
    }
    // Holes in the larger plain shapes.
    if (kind == 0 && area >= 12 && rng.chance(0.5)) {
        const int holes = rng.range(1, area / 10);
        for (int i = 0; i < holes; ++i) {
            const Mask hole = groundMask(rng.range(b.x0 + 1, std::max(b.x0 + 1, b.x1 - 1)),
                                         rng.range(b.y0 + 1, std::max(b.y0 + 1, b.y1 - 1)));
            // A hole that would split the shape is skipped, so fewer holes than drawn may appear.
            // Drawing the same cell twice changes nothing.
            if (connected(m & ~hole)) m &= ~hole;
        }
    }
    const Symmetry s = pickSymmetry(rng, b);
    Mask sym = symmetrize(m, s, b) & rectMask(1, 1, 8, 8);
    if (s == Symmetry::Screen) sym = m | transpose(m);
    // A shape that lies to one side of the box can end up apart from its mirror image. Keeping the
    // largest part restores the single connected piece that callers expect, at the cost of
    // symmetry in that case.
    m = largestPart(sym);
    *boxOut = b;
    return m;
}

std::vector<std::pair<int, int>> maskCells(Mask m) {
    std::vector<std::pair<int, int>> out;
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 8; ++y)
            if (inMask(m, x, y)) out.push_back({x, y});
    return out;
}

// Steps from the shape's edge, 0 on the edge.
int edgeDistance(Mask m, int x, int y) {
    // Peels off the outer ring until the cell itself goes. The centre of a 5 by 5 square survives
    // two peels and returns 2; a cell outside the mask returns 0.
    int d = 0;
    Mask inner = m;
    while (inner & groundMask(x, y)) {
        // Removals go to a copy while the tests read inner, so a cell removed in this pass does
        // not expose its neighbours within the same pass.
        Mask shrunk = inner;
        for (int xx = 1; xx <= 8; ++xx)
            for (int yy = 1; yy <= 8; ++yy)
                if (inMask(inner, xx, yy) && !(inMask(inner, xx - 1, yy) && inMask(inner, xx + 1, yy) &&
                                                 inMask(inner, xx, yy - 1) && inMask(inner, xx, yy + 1)))
                    shrunk &= ~groundMask(xx, yy);
        inner = shrunk;
        if (inner & groundMask(x, y)) ++d;
    }
    return d;
}

// Column heights over a footprint, 1 up to maxHeight, by one of a few profiles.
std::array<int, 64> profile(Mask m, Rng& rng, int maxHeight, std::string& note) {
    // Columns outside the footprint keep height 0. The footprint must not be empty, because the
    // peaks are picked from its cells whichever profile is chosen.
    std::array<int, 64> h{};
    const auto cells = maskCells(m);
    const int kind = rng.range(0, 5);
    double minX = 9, maxX = 0, minY = 9, maxY = 0;
    for (auto [x, y] : cells) {
        minX = std::min<double>(minX, x);
        maxX = std::max<double>(maxX, x);
        minY = std::min<double>(minY, y);
        maxY = std::max<double>(maxY, y);
    }
    const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    const int stepLen = rng.range(1, 2);
    std::vector<std::pair<int, int>> peaks;
    for (int i = rng.range(1, 3); i > 0; --i) peaks.push_back(rng.pick(cells));
    const bool alongX = rng.chance(0.5);
    for (auto [x, y] : cells) {
        int v = 0;
        switch (kind) {
        case 0: note = "ramp"; v = static_cast<int>(((alongX ? x - minX : y - minY)) / stepLen); break;
        case 1: note = "diagonal ramp"; v = static_cast<int>((x + y - minX - minY) / (stepLen + 1)); break;
        case 2: {
            note = "ridge";
            const double fromAxis = alongX ? (maxX - minX) / 2 - std::abs(x - cx) : (maxY - minY) / 2 - std::abs(y - cy);
            v = static_cast<int>(fromAxis / stepLen);
            break;
        }
        case 3: note = "steps"; v = edgeDistance(m, x, y); break;
        case 4:
            note = "peaks";
            // A peak has v = 3, so height 4 before the cap, and falls by one per stepLen cells.
            // With stepLen 2, a cell 3 steps away gets 3 - 3 / 2 = 2, so height 3. Overlapping
            // peaks take the higher value.
            for (auto [px, py] : peaks) v = std::max(v, 3 - (std::abs(x - px) + std::abs(y - py)) / stepLen);
            break;
        default: note = "valley"; v = static_cast<int>((std::abs(x - cx) + std::abs(y - cy)) / (stepLen + 1)); break;
        }
        h[groundBit(x, y)] = std::clamp(1 + std::max(0, v), 1, maxHeight);
    }
    return h;
}

Design sheet(const DesignRequest& req, Rng& rng) {
    Design d{Family::Sheet, {}, ""};
    Box b{};
    const Mask m = footprint(req.size, rng, &b);
    // A quarter of the sheets lie on the ground and the rest float at 2 to 6. The range needs a
    // maxHeight of at least 2.
    const int z = rng.chance(0.25) ? 1 : rng.range(2, std::min(6, req.maxHeight));
    for (auto [x, y] : maskCells(m)) d.cubes.set(x, y, z);
    d.note = "sheet at " + std::to_string(z);
    return d;
}

Design twoSheets(const DesignRequest& req, Rng& rng) {
    Design d{Family::TwoSheets, {}, ""};
    Box b{};
    const int lowerArea = std::max(4, static_cast<int>(req.size * (0.5 + rng.unit() * 0.2)));
    const Mask lower = footprint(lowerArea, rng, &b);
    Box ub{};
    Mask upper = footprint(std::max(2, req.size - lowerArea), rng, &ub);
    if (!(upper & (lower | spread(lower)))) upper = largestPart(upper | lower) & upper;
    // Two levels are held back for the widest gap, so z2 stays within maxHeight. This needs a
    // maxHeight of at least 3.
    const int z1 = rng.range(1, std::min(4, req.maxHeight - 2));
    const int gap = rng.range(1, 2);
    const int z2 = z1 + gap;
    for (auto [x, y] : maskCells(lower)) d.cubes.set(x, y, z1);
    for (auto [x, y] : maskCells(upper)) d.cubes.set(x, y, z2);
    if (gap == 2) {
        // Steps up to the upper sheet.
        auto edge = maskCells(lower & ~upper & spread(upper));
        rng.shuffle(edge);
        for (std::size_t i = 0; i < edge.size() && i < 2; ++i) d.cubes.set(edge[i].first, edge[i].second, z1 + 1);
    }
    d.note = "sheets at " + std::to_string(z1) + " and " + std::to_string(z2);
    return d;
}

Design terraces(const DesignRequest& req, Rng& rng, bool shell) {
    Design d{shell ? Family::Shell : Family::Terraces, {}, ""};
    const int thickness = shell ? rng.range(1, 2) : 0;
    // The size is divided by the expected cubes per column to get the ground area: 40 cubes in a
    // shell of thickness 2 ask for 20 columns. Solid terraces guess a mean between 1.6 and 3.4.
    const double meanHeight = shell ? thickness : 1.6 + rng.unit() * 1.8;
    Box b{};
    const Mask m = footprint(static_cast<int>(req.size / meanHeight), rng, &b);
    std::string kind;
    auto h = profile(m, rng, req.maxHeight, kind);
    const int lift = shell ? rng.range(1, 3) : 0;
    for (auto [x, y] : maskCells(m)) {
        const int top = std::min(req.maxHeight, h[groundBit(x, y)] + lift);
        // Solid terraces fill from the ground up, while a shell keeps only its top cubes. With top
        // 5 and thickness 2 the column holds heights 4 and 5.
        const int bottom = shell ? std::max(1, top - thickness + 1) : 1;
        for (int z = bottom; z <= top; ++z) d.cubes.set(x, y, z);
    }
    d.note = std::string(shell ? "shell " : "terraces ") + kind;
    return d;
}

Design pyramid(const DesignRequest& req, Rng& rng) {
    Design d{Family::Pyramid, {}, ""};
    // Nested rectangles, each one smaller on one or two sides.
    int w = rng.range(3, 8), h = rng.range(3, 8);
    Box b = centredBox(w, h, rng);
    int z = 1;
    // The size is checked before a layer is laid, so the last layer can overshoot it. The box only
    // shrinks, which means every cube above the ground has one below it.
    while (d.cubes.count() < req.size && z <= req.maxHeight && b.x0 <= b.x1 && b.y0 <= b.y1) {
        for (int x = b.x0; x <= b.x1; ++x)
            for (int y = b.y0; y <= b.y1; ++y) d.cubes.set(x, y, z);
        // Bit 0 picks the x side that loses a row and bit 1 the y side, so 3 raises both x0 and
        // y0. Both axes shrink at every level, and x sometimes by one more.
        const int shrink = rng.range(0, 3);
        if (shrink & 1) ++b.x0; else --b.x1;
        if (shrink & 2) ++b.y0; else --b.y1;
        if (rng.chance(0.4)) { if (rng.chance(0.5)) ++b.x0; else --b.x1; }
        ++z;
    }
    // Stand-alone corner pillars, like the big pyramid's.
    for (int i = rng.range(0, 2); i > 0; --i) {
        const auto cells = d.cubes.cells();
        const Cell c = cells[rng.next() % cells.size()];
        // Only a ground cube with nothing on it becomes a pillar; any other pick uses up the try.
        if (c.z == 1 && !d.cubes.has(c.x, c.y, 2)) d.cubes.set(c.x, c.y, 2);
    }
    d.note = "pyramid";
    return d;
}

Design spire(const DesignRequest& req, Rng& rng) {
    Design d{Family::Spire, {}, "spire"};
    const int y0 = rng.range(2, 5);
    const int rows = rng.range(1, 2);
    // This staircase alone holds 1 + 2 + ... + 8 = 36 cubes, whatever the requested size. Smaller
    // requests depend on fitSize to trim it.
    for (int x = 1; x <= 8; ++x)
        for (int z = 1; z <= x; ++z) d.cubes.set(x, y0, z);
    for (int r = 1; r <= rows && d.cubes.count() < req.size; ++r) {
        // The side rows follow the staircase at a lower level. With drop 2 the column at x = 8 is
        // 6 high, and those up to x = 3 keep one cube.
        const int drop = rng.range(1, 3) + r - 1;
        const int y = rng.chance(0.5) ? y0 + r : y0 - r;
        for (int x = 1; x <= 8; ++x)
            for (int z = 1; z <= std::max(1, x - drop); ++z) d.cubes.set(x, y, z);
    }
    if (rng.chance(0.5))
        for (int z = 1; z <= 8; ++z) d.cubes.layer[z] = transpose(d.cubes.layer[z]);
    return d;
}

Design arch(const DesignRequest& req, Rng& rng) {
    // A floor with a cube at height 7 over one of its cells, reached by a
    // floating staircase that winds up from the floor.
    Design d{Family::Arch, {}, "floor and staircase to a cube at 7"};
    Box b{};
    const Mask floor = footprint(std::max(12, req.size - 7), rng, &b);
    const auto cells = maskCells(floor);
    const auto [cx, cy] = cells[rng.next() % cells.size()];
    std::vector<std::pair<int, int>> path;
    auto taken = [&](int x, int y) {
        return (x == cx && y == cy) || std::find(path.begin(), path.end(), std::make_pair(x, y)) != path.end();
    };
    int x = cx, y = cy;
    for (int step = 0; step < 6; ++step) {
        std::vector<std::pair<int, int>> next;
        for (auto [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}})
            if (inMask(floor, nx, ny) && !taken(nx, ny)) next.push_back({nx, ny});
        // The walk has run into a dead end. The design goes back without cubes, and fitSize then
        // returns false for a positive size, as it has nothing to build on.
        if (next.empty()) return d;
        std::tie(x, y) = rng.pick(next);
        path.push_back({x, y});
    }
    // path[0] is next to the high cube; the stairs climb towards it. The
    // lowest step floats, so that no floor cube is hidden under it.
    Mask ground = floor & ~groundMask(path[5].first, path[5].second);
    auto build = [&] {
        // Rebuilds the whole volume from the ground mask. The stairs take heights 7, 6, 5, 4, 3
        // and 2 from path[0] to path[5], so later changes to the floor leave them as they are.
        d.cubes = {};
        for (auto [fx, fy] : maskCells(ground)) d.cubes.set(fx, fy, 1);
        for (int i = 0; i < 6; ++i) d.cubes.set(path[i].first, path[i].second, 7 - i);
        d.cubes.set(cx, cy, 7);
    };
    build();
    // Bring the floor to size, far from the high cube first.
    for (int guard = 0; guard < 64 && d.cubes.count() != req.size; ++guard) {
        const bool grow = d.cubes.count() < req.size;
        // Growing must not fill the cell under the lowest step, and shrinking must keep the floor
        // cube under the high one. Cells below the stairs are held back by the top test in the
        // loop.
        const Mask options = grow ? spread(ground) & ~ground & ~groundMask(path[5].first, path[5].second)
                                  : ground & ~groundMask(cx, cy);
        double best = grow ? 1e9 : -1;
        Mask pick = 0;
        for (auto [ox, oy] : maskCells(options)) {
            if (!grow && (d.cubes.top(ox, oy) > 1 || !connected(ground & ~groundMask(ox, oy)))) continue;
            const double dist = std::abs(ox - cx) + std::abs(oy - cy) + rng.unit();
            // Growth takes the candidate nearest the high cube and removal the farthest. The
            // random part of dist, at most about one step, mixes up cells of similar distance.
            if (grow ? dist < best : dist > best) best = dist, pick = groundMask(ox, oy);
        }
        if (!pick) break;
        ground = grow ? ground | pick : ground & ~pick;
        build();
    }
    return d;
}

bool isScreenSymmetric(const Volume& v) {
    for (int z = 1; z <= 8; ++z)
        if (transpose(v.layer[z]) != v.layer[z]) return false;
    return true;
}

// A cube may go when nothing stands on it and its column stays linked.
bool removable(const Volume& v, Cell c) {
    // Only the cell directly above is checked, so the lower cube of a column with a gap in it can
    // still go.
    if (!v.has(c) || v.has(c.x, c.y, c.z + 1)) return false;
    Volume w = v;
    w.set(c, false);
    // If another cube remains in the column, the ground plan is unchanged and no flood fill is
    // needed. Otherwise the remaining columns must still form one piece.
    return w.footprint() == v.footprint() || connected(w.footprint());
}

// The board runs from 1 to 8, so its middle is 4.5. The small height term makes higher cubes count
// as farther out.
double centreDistance(Cell c) { return std::abs(c.x - 4.5) + std::abs(c.y - 4.5) + 0.3 * c.z; }

} // namespace

bool connected(std::uint64_t columns) {
    // An empty mask counts as connected, so removable allows even the last cube to go.
    if (!columns) return true;
    return largestPart(columns) == columns;
}

const char* familyName(Family f) {
    switch (f) {
    case Family::Sheet: return "sheet";
    case Family::TwoSheets: return "two sheets";
    case Family::Terraces: return "terraces";
    case Family::Shell: return "shell";
    case Family::Pyramid: return "pyramid";
    case Family::Spire: return "spire";
    case Family::Arch: return "arch";
    }
    return "?";
}

Design makeDesign(Family family, const DesignRequest& req, Rng& rng) {
    switch (family) {
    case Family::Sheet: return sheet(req, rng);
    case Family::TwoSheets: return twoSheets(req, rng);
    case Family::Terraces: return terraces(req, rng, false);
    case Family::Shell: return terraces(req, rng, true);
    case Family::Pyramid: return pyramid(req, rng);
    case Family::Spire: return spire(req, rng);
    case Family::Arch: return arch(req, rng);
    }
    return {};
}

bool fitSize(Volume& v, int size, Rng& rng) {
    // Tested once, before any change. A later single cube off the diagonal does not stop the
    // pairing of further cubes.
    const bool paired = isScreenSymmetric(v);
    for (int guard = 0; guard < 200 && v.count() != size; ++guard) {
        const int diff = size - v.count();
        std::vector<std::pair<double, Cell>> options;
        for (int x = 1; x <= 8; ++x)
            for (int y = 1; y <= 8; ++y)
                for (int z = 1; z <= 8; ++z) {
                    const Cell c{x, y, z};
                    if (diff < 0) {
                        // The lowest score wins, so the negated distance removes outer and high
                        // cubes first. Additions use the plain distance and therefore fill near
                        // the centre and low down, with a bonus for cubes that touch a neighbour
                        // sideways.
                        if (removable(v, c)) options.push_back({-centreDistance(c) + rng.unit(), c});
                    } else if (!v.has(c)) {
                        const bool onTop = z > 1 && v.has(x, y, z - 1) && !v.has(x, y, z + 1);
                        const bool beside = v.has(x - 1, y, z) || v.has(x + 1, y, z) || v.has(x, y - 1, z) ||
                                            v.has(x, y + 1, z);
                        // A new cube must rest on one or touch one sideways, and must not slip in
                        // directly beneath another.
                        if (onTop || (beside && !v.has(x, y, z + 1)))
                            options.push_back({centreDistance(c) + 2 * rng.unit() - (beside ? 1 : 0), c});
                    }
                }
        if (options.empty()) return false;
        std::sort(options.begin(), options.end(), [](auto& a, auto& b) { return a.first < b.first; });
        const Cell c = options.front().second;
        const Cell mirror{c.y, c.x, c.z};
        // A pair changes the count by two, so it needs a difference of at least 2 or it would
        // overshoot. A cube on the diagonal is its own mirror and goes alone.
        const bool pair = paired && !(mirror == c) && std::abs(diff) >= 2 &&
                          (diff < 0 ? removable(v, mirror) : !v.has(mirror));
        v.set(c, diff > 0);
        // Removing the first cube can turn its mirror into the last link between two parts, so the
        // mirror is tested again on the changed volume.
        if (pair && (diff < 0 ? removable(v, mirror) : true)) v.set(mirror, diff > 0);
    }
    // The design may have arrived in separate pieces, so connectivity is checked even when the
    // count is right. On false, v keeps the changes made so far.
    return v.count() == size && connected(v.footprint());
}

} // namespace levelgen
