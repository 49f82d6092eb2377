#include "shell/art/Style.h"

#include "board/art/Drawing.h"

namespace shell::art {

using platform::Graphics;
using platform::SymbolDef;
using platform::Symbols;
using platform::TextRun;

void drawBackdrop(Graphics& g) {
    board::art::drawBackdrop(g, {{90, 150, 70, 0xFFD9C4, 0.45}, {405, 255, 95, 0xD3E2FF, 0.6},
                                 {70, 650, 115, 0xD9E8FF, 0.55}, {420, 705, 85, 0xFFE2CF, 0.5}});
}

void drawRoundFace(Graphics& g, double r, uint32_t fill, uint32_t ring) {
    g.beginRadialFill({{0, kInk, 0.16}, {1, kInk, 0}}, 0, r * 0.18, r * 1.12);
    g.drawCircle(0, r * 0.18, r * 1.12);
    g.endFill();
    g.lineStyle(2.5, ring);
    g.beginFill(fill);
    g.drawCircle(0, 0, r);
    g.endFill();
    g.noLine();
    g.lineStyle(2, 0xFFFFFF, 0.55);
    g.moveTo(-r * 0.62, -r * 0.5);
    g.curveTo(-r * 0.2, -r * 0.88, r * 0.3, -r * 0.8);
    g.noLine();
}

void drawCard(Graphics& g, double x, double y, double w, double h, uint32_t fill,
              uint32_t line) {
    for (int i = 3; i >= 1; --i) {
        g.beginFill(kInk, 0.035);
        g.drawRoundRect(x - i, y + 2 + 2 * i, w + 2 * i, h + i, 24 + i);
        g.endFill();
    }
    g.lineStyle(2, line);
    g.beginFill(fill);
    g.drawRoundRect(x, y, w, h, 24);
    g.endFill();
    g.noLine();
}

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

void drawCross(Graphics& g, double s, double width, uint32_t color) {
    g.lineStyle(width, color);
    g.moveTo(-s, -s);
    g.lineTo(s, s);
    g.moveTo(s, -s);
    g.lineTo(-s, s);
    g.noLine();
}

void drawChevron(Graphics& g, double cx, double cy, double s, bool right, uint32_t color) {
    const double d = right ? 1 : -1;
    g.lineStyle(s * 0.42, color);
    g.moveTo(cx - d * s * 0.35, cy - s * 0.7);
    g.lineTo(cx + d * s * 0.4, cy);
    g.lineTo(cx - d * s * 0.35, cy + s * 0.7);
    g.noLine();
}

void drawMiniCube(Graphics& g, double cx, double cy, double s, const CubeColors& c) {
    drawIsoCubeFaces(g, cx, cy - 2 * kIsoDy * s, s, c);
}

void drawLabel(Graphics& g, const std::string& text, double y, double width, double size,
               uint32_t color, bool bold) {
    g.drawText({.text = text, .x = -width / 2, .y = y, .width = width, .size = size,
                .color = color, .bold = bold, .align = TextRun::Align::Center});
}

void definePressRing(const std::string& className, double r, uint32_t color) {
    SymbolDef ring(className + "Shape");
    ring.drawing(1, [r, color](Graphics& g) {
        g.lineStyle(4, color, 0.9);
        g.drawCircle(0, 0, r);
        g.noLine();
    });
    defineOnce(std::move(ring));
    SymbolDef d(className);
    d.frames(kPressRest).stopAt({kPressRest});
    d.place("ring", className + "Shape", 1, kPressRest - 1)
        .tweenFrom(1, {.scaleX = 0.9, .scaleY = 0.9, .alpha = 0.9}, 1)
        .key(kPressRest - 1, {.scaleX = 1.45, .scaleY = 1.45, .alpha = 0});
    defineOnce(std::move(d));
}

void definePressCard(const std::string& className, double w, double h, uint32_t color) {
    SymbolDef glow(className + "Shape");
    glow.drawing(1, [w, h, color](Graphics& g) {
        g.beginFill(color, 0.35);
        g.drawRoundRect(-w / 2, -h / 2, w, h, 24);
        g.endFill();
    });
    defineOnce(std::move(glow));
    SymbolDef d(className);
    d.frames(kPressRest).stopAt({kPressRest});
    d.place("glow", className + "Shape", 1, kPressRest - 1)
        .tweenFrom(1, {.scaleX = 0.97, .scaleY = 0.97, .alpha = 1}, 1)
        .key(kPressRest - 1, {.scaleX = 1.04, .scaleY = 1.08, .alpha = 0});
    defineOnce(std::move(d));
}

void defineBobbing(const std::string& className, const std::string& childSymbol) {
    SymbolDef d(className);
    d.frames(60);
    d.place("bubble", childSymbol, 1, 60)
        .tweenFrom(1, {.y = 0}, -1)
        .tweenFrom(30, {.y = -7}, 1)
        .key(60, {.y = 0});
    Symbols::define(std::move(d));
}

void defineOnce(SymbolDef def) {
    if (!Symbols::find(def.className())) Symbols::define(std::move(def));
}

}  // namespace shell::art
