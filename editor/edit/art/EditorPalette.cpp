#include "editor/edit/art/EditorPalette.h"

#include "board/art/Drawing.h"

namespace editor::art {

using platform::Graphics;
using platform::SymbolDef;
using platform::TextRun;

void drawSoftBackground(Graphics& g, double width, double height) {
    board::art::drawBackdrop(g,
                             {{70, 170, 80, 0xFFD9C4, 0.4}, {420, 300, 100, 0xD3E2FF, 0.55},
                              {60, 640, 110, 0xD9E8FF, 0.5}, {430, 730, 90, 0xFFE2CF, 0.45}},
                             width, height);
}

void drawDisc(Graphics& g, double radius, uint32_t color) {
    g.beginFill(0x2B3A55, 0.10);
    g.drawCircle(0, 2.5, radius);
    g.endFill();
    g.lineStyle(1.5, 0xC5D0E3);
    g.beginFill(color);
    g.drawCircle(0, 0, radius);
    g.endFill();
    g.noLine();
}

void drawLabel(Graphics& g, const std::string& text, double cx, double y, double width,
               double size, uint32_t color, bool bold) {
    g.drawText({.text = text, .x = cx - width / 2, .y = y, .width = width, .size = size,
                .color = color, .bold = bold, .align = TextRun::Align::Center});
}

void drawBoardFloor(Graphics& g, const BoardPlace& at) {
    // Cells are cubes 48.2 x 55.7 centred on the cell's point; the corners of their bottom face.
    constexpr double half = 24.1, h = 55.7 / 2, t = half * 14 / 24.75;
    auto corner = [&](double cellX, double cellY, double ox, double oy) {
        return platform::Point{at.x + at.scale * (at.originX + (cellX - cellY) * at.dx + ox),
                               at.y + at.scale * (at.originY + (cellX + cellY - 2) * at.dy + oy)};
    };
    const platform::Point back = corner(1, 1, 0, h - 2 * t), right = corner(8, 1, half, h - t),
                          front = corner(8, 8, 0, h), left = corner(1, 8, -half, h - t);
    g.beginFill(0x2B3A55, 0.06);
    g.drawPolygon({{back.x, back.y + 10}, {right.x + 8, right.y + 10}, {front.x, front.y + 12},
                   {left.x - 8, left.y + 10}});
    g.endFill();
    g.lineStyle(1.5, 0xC9D6EE);
    g.beginFill(0xEEF3FC, 0.9);
    g.drawPolygon({back, right, front, left});
    g.endFill();
    g.lineStyle(1, 0xD7E1F3);
    for (int i = 1; i < 8; ++i) {
        const double f = i / 8.0;
        g.moveTo(back.x + (right.x - back.x) * f, back.y + (right.y - back.y) * f);
        g.lineTo(left.x + (front.x - left.x) * f, left.y + (front.y - left.y) * f);
        g.moveTo(back.x + (left.x - back.x) * f, back.y + (left.y - back.y) * f);
        g.lineTo(right.x + (front.x - right.x) * f, right.y + (front.y - right.y) * f);
    }
    g.noLine();
}

SymbolDef pressEffect(const std::string& className, double radius) {
    // Frame 1 starts the ring; the last frame is empty and stops, where the effect rests.
    constexpr int kFrames = 16;
    SymbolDef d(className);
    d.frames(kFrames).stopAt({kFrames});
    d.place("ring", className + "Ring", 1, kFrames - 1, {.scaleX = 0.8, .scaleY = 0.8, .alpha = 0.9})
        .tweenFrom(1, {.scaleX = 0.8, .scaleY = 0.8, .alpha = 0.9}, 1)
        .key(kFrames - 1, {.scaleX = 1.35, .scaleY = 1.35, .alpha = 0});
    platform::Symbols::define(SymbolDef(className + "Ring").drawing(1, [radius](Graphics& g) {
        g.lineStyle(3, kAccent, 0.7);
        g.drawCircle(0, 0, radius);
        g.noLine();
    }));
    return d;
}

}  // namespace editor::art
