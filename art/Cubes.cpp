// The board cube, the isometric cubes of icons and pictures, and the board's floor.
#include "art/Art.h"

namespace art {

namespace {
constexpr levels::IsoSteps kSteps = levels::kBoardSteps;
}  // namespace

// With y growing downwards, everything follows from the half width a, the half height h and t. For
// instance, a = 20, h = 22 and steps of ratio 0.5 give t = 10: the top face runs from y = -22 to
// the front corner at -2, and the side edges are 24 tall.
CubeCorners cubeCorners() {
    const double a = levels::kCubeWidth / 2, h = levels::kCubeHeight / 2;
    const double t = a * kSteps.dy / kSteps.dx;  // half height of the top face, as on the grid
    return {{0, -h}, {a, -h + t}, {a, h - t}, {0, h}, {-a, h - t}, {-a, -h + t}, {0, -h + 2 * t}};
}

void drawCube(Graphics& g, const CubeShades& c, double faceAlpha) {
    const CubeCorners k = cubeCorners();
    g.noLine();
    g.beginFill(c.edge, faceAlpha);
    g.drawPolygon({k.top, k.upperRight, k.lowerRight, k.bottom, k.lowerLeft, k.upperLeft});
    g.endFill();
    // No lines are stroked for the edges. The outline is filled whole in the edge colour, and each
    // face is laid over it 0.8 smaller on every side, which leaves a 0.8 rim and 1.6 between
    // neighbouring faces. With faceAlpha below 1 the edge colour also tints the faces.
    const double d = 0.8;
    g.beginFill(c.left, faceAlpha);
    g.drawPolygon(inset({k.upperLeft, k.front, k.bottom, k.lowerLeft}, d));
    g.endFill();
    g.beginFill(c.right, faceAlpha);
    g.drawPolygon(inset({k.front, k.upperRight, k.lowerRight, k.bottom}, d));
    g.endFill();
    g.beginFill(c.top, faceAlpha);
    g.drawPolygon(inset({k.top, k.upperRight, k.front, k.upperLeft}, d));
    g.endFill();
    // A soft highlight along the top face's back edges.
    g.lineStyle(1.4, kPaper, 0.6 * faceAlpha);
    // Starts and ends 3.5 short of the side corners and 2 below the top one, to keep the stroke on
    // the top face.
    g.moveTo(k.upperLeft.x + 3.5, k.upperLeft.y);
    g.lineTo(k.top.x, k.top.y + 2);
    g.lineTo(k.upperRight.x - 3.5, k.upperRight.y);
    g.noLine();
}

void drawTopStar(Graphics& g, uint32_t color, double alpha, double size) {
    const CubeCorners k = cubeCorners();
    const double cx = 0, cy = (k.top.y + k.front.y) / 2;
    // The top face's height over its width. Every vertical offset is multiplied by it, so at a
    // squash of 0.5 a star of size 12 reaches 12 sideways but only 6 up and down. The control
    // points sit at 0.28 of the size, near the centre, and pull the sides inwards.
    const double squash = (k.front.y - k.top.y) / (2 * k.upperRight.x);
    const double r = size, w = size * 0.28;
    g.beginFill(color, alpha);
    g.moveTo(cx, cy - r * squash);
    g.curveTo(cx + w, cy - w * squash, cx + r, cy);
    g.curveTo(cx + w, cy + w * squash, cx, cy + r * squash);
    g.curveTo(cx - w, cy + w * squash, cx - r, cy);
    g.curveTo(cx - w, cy - w * squash, cx, cy - r * squash);
    g.endFill();
}

void drawSmallCube(Graphics& g, double cx, double top, double halfWidth, const CubeShades& c) {
    // The side height depends on the width alone, not on the board cube's proportions. With a = 10
    // and steps of ratio 0.5, t is 5 and h is 11.5, so the cube is 21.5 tall in all.
    const double a = halfWidth, t = a * kSteps.dy / kSteps.dx, h = a * 1.15;
    g.noLine();
    g.beginFill(c.left);
    g.drawPolygon(
        {{cx - a, top + t}, {cx, top + 2 * t}, {cx, top + 2 * t + h}, {cx - a, top + t + h}});
    g.endFill();
    g.beginFill(c.right);
    g.drawPolygon(
        {{cx, top + 2 * t}, {cx + a, top + t}, {cx + a, top + t + h}, {cx, top + 2 * t + h}});
    g.endFill();
    g.beginFill(c.top);
    g.drawPolygon({{cx, top}, {cx + a, top + t}, {cx, top + 2 * t}, {cx - a, top + t}});
    g.endFill();
}

void drawIsoCubeFaces(Graphics& g, double x, double y, double scale, const CubeShades& c) {
    drawIsoFaces(g, x, y, {kSteps.dx * scale, kSteps.dy * scale}, c, 1.2, 0.55);
}

// Each side edge is 2 dy long, as tall as the whole top face, so steps of 20 x 10 give a cube 40
// wide and 40 tall. The line style stays on for all three faces; the top comes last, and its fill
// covers the parts of the side faces' strokes that fall inside it.
void drawIsoFaces(Graphics& g, double x, double y, levels::IsoSteps steps, const CubeShades& c,
                  double lineWidth, double lineAlpha) {
    const double dx = steps.dx, dy = steps.dy;
    g.lineStyle(lineWidth, c.edge, lineAlpha);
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

void drawIsoCube(Graphics& g, double x, double y, const CubeShades& c) {
    drawIsoCubeFaces(g, x, y, 1, c);
    const double dx = kSteps.dx, dy = kSteps.dy;
    // A soft highlight along the top face's back edges.
    g.lineStyle(1.5, kPaper, 0.6);
    g.moveTo(x - dx + 3, y + dy);
    g.lineTo(x, y + 1.5);
    g.lineTo(x + dx - 3, y + dy);
    g.noLine();
}

void drawMiniCube(Graphics& g, double cx, double cy, double s, const CubeShades& c) {
    // The cube is 4 dy tall and is placed by its top vertex, so half of that height, scaled, is
    // taken off to centre it.
    drawIsoCubeFaces(g, cx, cy - 2 * kSteps.dy * s, s, c);
}

void drawBoardFloor(Graphics& g, const BoardPlace& at) {
    // Cells are board cubes centred on the cell's point; the corners of their bottom face.
    constexpr double half = levels::kCubeWidth / 2, h = levels::kCubeHeight / 2;
    constexpr double t = half * kSteps.dy / kSteps.dx;
    // Cells count from 1, and the -2 puts cell (1, 1) on the grid origin. Cell (8, 1) then lies 7
    // steps right and 7 down, cell (8, 8) straight below the origin by 14. The offsets ox and oy
    // are in the container's units, so they are scaled along with the cell's place.
    auto corner = [&](double cellX, double cellY, double ox, double oy) {
        return Point{at.x + at.scale * (at.originX + (cellX - cellY) * at.steps.dx + ox),
                     at.y + at.scale * (at.originY + (cellX + cellY - 2) * at.steps.dy + oy)};
    };
    // The outer corners of the four corner cells. The back one is h - 2 * t because the bottom
    // face ends at h and is 2 * t tall.
    const Point back = corner(1, 1, 0, h - 2 * t), right = corner(8, 1, half, h - t),
                front = corner(8, 8, 0, h), left = corner(1, 8, -half, h - t);
    // The shadow's offsets are added after scaling, so it sticks out by the same amount on a small
    // preview as on a full-size board.
    g.beginFill(kInk, 0.06);
    g.drawPolygon({{back.x, back.y + 10}, {right.x + 8, right.y + 10}, {front.x, front.y + 12},
                   {left.x - 8, left.y + 10}});
    g.endFill();
    g.lineStyle(1.5, kFloorLine);
    g.beginFill(kFloor, 0.9);
    g.drawPolygon({back, right, front, left});
    g.endFill();
    g.lineStyle(1, kGridLine);
    // Each pass joins matching points on opposite edges, once in each direction; i = 4 links the
    // midpoints. Steps 0 and 8 are left out, as they would retrace the outline.
    for (int i = 1; i < 8; ++i) {
        const double f = i / 8.0;
        g.moveTo(back.x + (right.x - back.x) * f, back.y + (right.y - back.y) * f);
        g.lineTo(left.x + (front.x - left.x) * f, left.y + (front.y - left.y) * f);
        g.moveTo(back.x + (left.x - back.x) * f, back.y + (left.y - back.y) * f);
        g.lineTo(right.x + (front.x - right.x) * f, right.y + (front.y - right.y) * f);
    }
    g.noLine();
}

}  // namespace art
