/*
 * Paints an isometric cube as three filled quads, left, right and top, that meet at (x, y + 2 *
 * dy). The full-size variant draws the same faces at scale 1 and adds a highlight, so both share
 * one geometry.
 */
#include "shell/art/IsoCube.h"

namespace shell::art {

void drawIsoCubeFaces(platform::Graphics& g, double x, double y, double scale,
                      const CubeColors& c) {
    const double dx = kIsoDx * scale, dy = kIsoDy * scale;
    g.lineStyle(1.2, c.edge, 0.55);
    g.beginFill(c.left);
    g.drawPolygon({{x - dx, y + dy}, {x, y + 2 * dy}, {x, y + 4 * dy}, {x - dx, y + 3 * dy}});
    g.endFill();
    g.beginFill(c.right);
    g.drawPolygon({{x, y + 2 * dy}, {x + dx, y + dy}, {x + dx, y + 3 * dy}, {x, y + 4 * dy}});
    g.endFill();
    g.beginFill(c.top);
    g.drawPolygon({{x, y}, {x + dx, y + dy}, {x, y + 2 * dy}, {x - dx, y + dy}});
    g.endFill();
    g.noLine();
}

void drawIsoCube(platform::Graphics& g, double x, double y, const CubeColors& c) {
    drawIsoCubeFaces(g, x, y, 1, c);
    const double dx = kIsoDx, dy = kIsoDy;
    // A soft highlight along the top face's back edges.
    g.lineStyle(1.5, 0xFFFFFF, 0.6);
    // The ends stop 3 short and the peak sits 1.5 lower, which keeps the white stroke off the
    // outer corners.
    g.moveTo(x - dx + 3, y + dy);
    g.lineTo(x, y + 1.5);
    g.lineTo(x + dx - 3, y + dy);
    g.noLine();
}

}  // namespace shell::art
