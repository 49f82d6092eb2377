/*
 * Records drawing calls as a list of items, each holding a path with its own copy of the fill and
 * stroke, or a run of text. Path calls append to the open item and start one when none is open,
 * while a new fill, or a line style set during a path, begins another. Changes to the list take a
 * fresh version number. Bounds and hit tests read the list back, turning curves into short
 * straight segments first.
 */
#include "platform/display/Graphics.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace platform {

namespace {
// Versions are unique across all drawings, so (address, version) never names stale content
// even when a new drawing reuses the address of a destroyed one.
uint64_t nextVersion() {
    static std::atomic<uint64_t> counter{0};
    // The first number handed out is 1, so 0 remains the version of a drawing that was never
    // touched.
    return ++counter;
}
}  // namespace

void Graphics::clear() {
    items_.clear();
    fill_ = {};
    stroke_ = {};
    open_ = false;
    version_ = nextVersion();
}

void Graphics::startItem() {
    GraphicsItem item;
    // Paint and stroke are copied, so later style changes leave earlier items as they were.
    item.fill = fill_;
    item.stroke = stroke_;
    items_.push_back(std::move(item));
    open_ = true;
    version_ = nextVersion();
}

GraphicsItem& Graphics::current() {
    if (!open_) startItem();
    // The version must change even when the item is already open, because the caller is about to
    // append to its path.
    version_ = nextVersion();
    return items_.back();
}

void Graphics::beginFill(uint32_t rgb, double alpha) {
    // Resetting first drops gradient stops and coordinates left by an earlier fill.
    fill_ = {};
    fill_.kind = Paint::Kind::Solid;
    // The mask drops anything above the low 24 bits: 0xFF336699 becomes 0x336699.
    fill_.color = rgb & 0xFFFFFF;
    fill_.alpha = alpha;
    startItem();
}

void Graphics::beginLinearFill(std::vector<GradientStop> stops, double x0, double y0, double x1,
                               double y1) {
    fill_ = {};
    fill_.kind = Paint::Kind::Linear;
    fill_.stops = std::move(stops);
    fill_.x0 = x0, fill_.y0 = y0, fill_.x1 = x1, fill_.y1 = y1;
    startItem();
}

void Graphics::beginRadialFill(std::vector<GradientStop> stops, double cx, double cy, double r) {
    fill_ = {};
    fill_.kind = Paint::Kind::Radial;
    fill_.stops = std::move(stops);
    fill_.x0 = cx, fill_.y0 = cy, fill_.r = r;
    startItem();
}

void Graphics::endFill() {
    fill_ = {};
    // No item changes here, so the version stays. The next path call opens an item without fill
    // but with the current stroke.
    open_ = false;
}

void Graphics::lineStyle(double width, uint32_t rgb, double alpha) {
    stroke_ = {width, rgb & 0xFFFFFF, alpha, true};
    // After moveTo(0, 0) and lineTo(10, 0), a new style starts an item whose path begins with a
    // move to (10, 0), so the next line joins on. With no item open, the style just waits for the
    // next one.
    if (open_) {
        // A new stroke continues the path from the pen in a fresh item.
        startItem();
        items_.back().path.push_back({PathOp::Kind::Move, penX_, penY_});
    }
}

void Graphics::moveTo(double x, double y) {
    current().path.push_back({PathOp::Kind::Move, x, y});
    penX_ = x, penY_ = y;
}

void Graphics::lineTo(double x, double y) {
    current().path.push_back({PathOp::Kind::Line, x, y});
    penX_ = x, penY_ = y;
}

void Graphics::curveTo(double cx, double cy, double x, double y) {
    current().path.push_back({PathOp::Kind::Quad, cx, cy, x, y});
    penX_ = x, penY_ = y;
}

void Graphics::cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    current().path.push_back({PathOp::Kind::Cubic, c1x, c1y, c2x, c2y, x, y});
    penX_ = x, penY_ = y;
}

void Graphics::closePath() { current().path.push_back({PathOp::Kind::Close}); }

void Graphics::drawRect(double x, double y, double w, double h) {
    drawPolygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double r) {
    // The radius is limited to half the shorter side so that opposite corners can't overlap: a 100
    // by 20 box with radius 15 uses 10.
    r = std::min({r, w / 2, h / 2});
    if (r <= 0) return drawRect(x, y, w, h);
    // A cubic whose control points lie 0.5523 of the radius along the tangents closely follows a
    // quarter circle.
    const double k = 0.5523 * r;
    moveTo(x + r, y);
    lineTo(x + w - r, y);
    cubicCurveTo(x + w - r + k, y, x + w, y + r - k, x + w, y + r);
    lineTo(x + w, y + h - r);
    cubicCurveTo(x + w, y + h - r + k, x + w - r + k, y + h, x + w - r, y + h);
    lineTo(x + r, y + h);
    cubicCurveTo(x + r - k, y + h, x, y + h - r + k, x, y + h - r);
    lineTo(x, y + r);
    cubicCurveTo(x, y + r - k, x + r - k, y, x + r, y);
    closePath();
}

void Graphics::drawEllipse(double x, double y, double w, double h) {
    // The arguments give the top-left corner and size of the box. For 0, 0, 40, 20 the centre is
    // (20, 10), and the path runs from (40, 10) through four quarter arcs back to it.
    double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry;
    const double kx = 0.5523 * rx, ky = 0.5523 * ry;
    moveTo(cx + rx, cy);
    cubicCurveTo(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
    cubicCurveTo(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
    cubicCurveTo(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
    cubicCurveTo(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
    closePath();
}

void Graphics::drawCircle(double x, double y, double r) { drawEllipse(x - r, y - r, 2 * r, 2 * r); }

void Graphics::drawPolygon(std::initializer_list<Point> pts) {
    drawPolygon(std::vector<Point>(pts));
}

void Graphics::drawPolygon(const std::vector<Point>& pts) {
    if (pts.empty()) return;
    moveTo(pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) lineTo(pts[i].x, pts[i].y);
    closePath();
}

void Graphics::drawText(TextRun run) {
    if (run.height <= 0) {
        // Two lines at size 16 give 2 * 16 * 1.25 = 40. The result is stored in the run, so bounds
        // and hits use the same height.
        int lines = 1 + int(std::count(run.text.begin(), run.text.end(), '\n'));
        run.height = lines * run.size * 1.25;
    }
    GraphicsItem item;
    item.isText = true;
    item.text = std::move(run);
    items_.push_back(std::move(item));
    // Closing the path item makes later path calls start a new one after the text, which keeps the
    // drawing order. Fill and stroke stay in force.
    open_ = false;
    version_ = nextVersion();
}

namespace {
// Flattens one item's path into closed polygons.
std::vector<std::vector<Point>> flatten(const std::vector<PathOp>& path) {
    std::vector<std::vector<Point>> polys;
    Point pen{0, 0};
    auto start = [&](Point p) { polys.push_back({p}); };
    auto add = [&](Point p) {
        // A path that doesn't begin with a move starts from the pen, initially (0, 0).
        if (polys.empty()) start(pen);
        polys.back().push_back(p);
    };
    for (const auto& op : path) {
        switch (op.kind) {
            case PathOp::Kind::Move:
                pen = {op.x1, op.y1};
                start(pen);
                break;
            case PathOp::Kind::Line:
                pen = {op.x1, op.y1};
                add(pen);
                break;
            case PathOp::Kind::Quad:
                // Steps start at 1 because the start point is already in the polygon. The pen must
                // stay put until the loop ends, since every sample is measured from it. From (0,
                // 0) with control (10, 20) and end (20, 0), step 4 gives (10, 10).
                for (int i = 1; i <= 8; ++i) {
                    double t = i / 8.0, u = 1 - t;
                    add({u * u * pen.x + 2 * u * t * op.x1 + t * t * op.x2,
                         u * u * pen.y + 2 * u * t * op.y1 + t * t * op.y2});
                }
                pen = {op.x2, op.y2};
                break;
            case PathOp::Kind::Cubic:
                for (int i = 1; i <= 12; ++i) {
                    double t = i / 12.0, u = 1 - t;
                    add({u * u * u * pen.x + 3 * u * u * t * op.x1 + 3 * u * t * t * op.x2 +
                             t * t * t * op.x3,
                         u * u * u * pen.y + 3 * u * u * t * op.y1 + 3 * u * t * t * op.y2 +
                             t * t * t * op.y3});
                }
                pen = {op.x3, op.y3};
                break;
            case PathOp::Kind::Close:
                // Closing adds no point, as hits() joins the last point to the first by itself. It
                // only returns the pen to the start of the subpath.
                if (!polys.empty() && !polys.back().empty()) pen = polys.back().front();
                break;
        }
    }
    return polys;
}
}  // namespace

Rectangle Graphics::bounds() const {
    Rectangle r;
    bool any = false;
    auto addPoint = [&](double x, double y, double pad) {
        Rectangle p{x - pad, y - pad, 2 * pad, 2 * pad};
        // The first point replaces the empty rectangle instead of joining it, otherwise a drawing
        // far from the origin would stretch back to (0, 0).
        if (!any) {
            r = p;
            any = true;
        } else {
            double l = std::min(r.x, p.x), t = std::min(r.y, p.y);
            double rr = std::max(r.right(), p.right()), b = std::max(r.bottom(), p.bottom());
            r = {l, t, rr - l, b - t};
        }
    };
    for (const auto& item : items_) {
        if (item.isText) {
            const auto& t = item.text;
            // Without a set width, the estimate is 0.6 of the size per byte: 10 bytes at size 16
            // give 96. hits() uses the same formula, so the two agree.
            double w = t.width > 0 ? t.width : t.size * 0.6 * double(t.text.size());
            addPoint(t.x, t.y, 0);
            addPoint(t.x + w, t.y + t.height, 0);
            continue;
        }
        // A stroke reaches half its width to either side of the path, so width 4 at (10, 10)
        // covers 8 to 12 on both axes.
        double pad = item.stroke.width / 2;
        for (const auto& poly : flatten(item.path))
            for (const auto& p : poly) addPoint(p.x, p.y, pad);
    }
    return any ? r : Rectangle{};
}

bool Graphics::hits(Point p) const {
    for (const auto& item : items_) {
        if (item.isText) {
            const auto& t = item.text;
            double w = t.width > 0 ? t.width : t.size * 0.6 * double(t.text.size());
            if (p.x >= t.x && p.x <= t.x + w && p.y >= t.y && p.y <= t.y + t.height) return true;
            continue;
        }
        // Items without a fill are skipped, so a bare outline doesn't react to the point.
        if (item.fill.kind == Paint::Kind::None) continue;
        bool inside = false;  // even-odd over all subpaths of the item
        for (const auto& poly : flatten(item.path)) {
            size_t n = poly.size();
            // Starting j at the last point includes the edge that closes the polygon, whether or
            // not the path was closed.
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                const Point &a = poly[i], &b = poly[j];
                // An edge counts when its ends lie on different sides of p.y and it crosses to the
                // right of p. Horizontal edges fail the first test, which also rules out division
                // by zero. For a square from 0 to 10 and the point (5, 5), the edge at x = 10
                // toggles and the one at x = 0 doesn't, so the point is inside.
                if ((a.y > p.y) != (b.y > p.y) &&
                    p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                    inside = !inside;
            }
        }
        if (inside) return true;
    }
    return false;
}

}  // namespace platform
