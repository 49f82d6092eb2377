/*
 * Gives plane geometry as plain values with no shared state. In a matrix product the right factor
 * acts first; translate, scale and rotate each add their step after what the matrix already does,
 * so the order of calls matters. Mapping back goes through inverted, whose empty result must be
 * handled.
 */
#pragma once
// Points, rectangles and 2-D affine matrices in stage pixels.
#include <algorithm>
#include <cmath>
#include <optional>

namespace platform {

struct Point {
    double x = 0, y = 0;
};

struct Rectangle {
    double x = 0, y = 0, width = 0, height = 0;
    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    // The right and bottom edges are outside, so of two rectangles sharing an edge only one holds
    // a point on it.
    bool contains(double px, double py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
    // An empty operand is dropped along with its position, so a union grown from a default
    // Rectangle is not pulled towards (0, 0).
    Rectangle united(const Rectangle& o) const {
        if (isEmpty()) return o;
        if (o.isEmpty()) return *this;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return {l, t, r - l, b - t};
    }
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Scale, then rotate (degrees), then translate: a display object's transform.
    static Matrix compose(double x, double y, double sx, double sy, double rotationDeg) {
        double r = rotationDeg * M_PI / 180.0;
        double cs = std::cos(r), sn = std::sin(r);
        // With sx 2, sy 1 and 90 degrees this is about {0, 2, -1, 0, x, y}: the point (1, 0) lands
        // at (x, y + 2).
        return {sx * cs, sx * sn, -sy * sn, sy * cs, x, y};
    }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this applied after `inner`.
    Matrix operator*(const Matrix& inner) const {
        return {a * inner.a + c * inner.b,   b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,   b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    double determinant() const { return a * d - b * c; }
    // None when the matrix collapses the plane (a scale of 0 on an axis): no point maps back.
    std::optional<Matrix> inverted() const {
        const double det = determinant();
        if (det == 0 || !std::isfinite(det)) return std::nullopt;
        const Matrix inv{d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det,
                         (b * tx - a * ty) / det};
        // A tiny determinant passes the zero test yet can overflow the division: scaling(1,
        // 1e-310) makes a / det infinite.
        if (!std::isfinite(inv.a) || !std::isfinite(inv.b) || !std::isfinite(inv.c) ||
            !std::isfinite(inv.d) || !std::isfinite(inv.tx) || !std::isfinite(inv.ty))
            return std::nullopt;
        return inv;
    }
    void translate(double x, double y) { tx += x; ty += y; }
    void scale(double sx, double sy) { *this = scaling(sx, sy) * *this; }
    // Takes radians, unlike compose, and turns about the origin, so tx and ty change too.
    void rotate(double radians) {
        double cs = std::cos(radians), sn = std::sin(radians);
        *this = Matrix{cs, sn, -sn, cs, 0, 0} * *this;
    }
    Rectangle transformBounds(const Rectangle& r) const {
        // All four corners are needed, as a turn can make any of them the extreme one; min and max
        // also keep the size non-negative when a scale mirrors.
        Point p[4] = {apply({r.x, r.y}), apply({r.right(), r.y}), apply({r.x, r.bottom()}),
                      apply({r.right(), r.bottom()})};
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (auto& q : p) {
            l = std::min(l, q.x); t = std::min(t, q.y);
            rr = std::max(rr, q.x); bb = std::max(bb, q.y);
        }
        return {l, t, rr - l, bb - t};
    }
};

}  // namespace platform
