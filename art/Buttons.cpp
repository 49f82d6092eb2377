// Button faces and the marks drawn on them.
#include "art/Art.h"

namespace art {

// The shadow is painted first, so the face covers all but the crescent that sticks out below. The
// line is switched off at the start because a style left by earlier drawing would outline the
// shadow.
void drawDisc(Graphics& g, const Disc& d) {
    g.noLine();
    g.beginFill(kInk, d.shadowAlpha);
    g.drawCircle(0, d.cy + d.shadowDrop, d.r);
    g.endFill();
    g.lineStyle(d.rimWidth, d.rim);
    g.beginFill(d.fill);
    g.drawCircle(0, d.cy, d.r);
    g.endFill();
    g.noLine();
}

void drawRoundFace(Graphics& g, double r, uint32_t fill, uint32_t ring) {
    // The gradient and the circle share centre and radius, so the shadow has faded to nothing at
    // its rim. For r = 50 it is centred 9 down with radius 56, reaching 15 below the face.
    g.beginRadialFill({{0, kInk, 0.16}, {1, kInk, 0}}, 0, r * 0.18, r * 1.12);
    g.drawCircle(0, r * 0.18, r * 1.12);
    g.endFill();
    g.lineStyle(2.5, ring);
    g.beginFill(fill);
    g.drawCircle(0, 0, r);
    g.endFill();
    g.noLine();
    g.lineStyle(2, kPaper, 0.55);
    g.moveTo(-r * 0.62, -r * 0.5);
    g.curveTo(-r * 0.2, -r * 0.88, r * 0.3, -r * 0.8);
    g.noLine();
}

void drawCross(Graphics& g, double s, double width, uint32_t color) {
    g.lineStyle(width, color);
    g.moveTo(-s, -s);
    g.lineTo(s, s);
    g.moveTo(s, -s);
    g.lineTo(-s, s);
    g.noLine();
}

// The control points lie just outside the corners and round them off: at size 100 the tip reaches
// cx + 63, not the 68 of its control point.
void drawPlayTriangle(Graphics& g, double cx, double cy, double s, uint32_t color) {
    g.beginFill(color);
    g.moveTo(cx - 0.42 * s, cy - 0.55 * s);
    g.curveTo(cx - 0.42 * s, cy - 0.66 * s, cx - 0.3 * s, cy - 0.6 * s);
    g.lineTo(cx + 0.58 * s, cy - 0.08 * s);
    g.curveTo(cx + 0.68 * s, cy, cx + 0.58 * s, cy + 0.08 * s);
    g.lineTo(cx - 0.3 * s, cy + 0.6 * s);
    g.curveTo(cx - 0.42 * s, cy + 0.66 * s, cx - 0.42 * s, cy + 0.55 * s);
    g.closePath();
    g.endFill();
}

void drawChevron(Graphics& g, double cx, double cy, double s, bool right, uint32_t color) {
    // The sign mirrors only the x offsets, so both directions share one shape.
    const double d = right ? 1 : -1;
    g.lineStyle(s * 0.42, color);
    g.moveTo(cx - d * s * 0.35, cy - s * 0.7);
    g.lineTo(cx + d * s * 0.4, cy);
    g.lineTo(cx - d * s * 0.35, cy + s * 0.7);
    g.noLine();
}

}  // namespace art
