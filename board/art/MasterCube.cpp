// The master cube: a friendly cube in the player's colour that glances where it rolls.
#include "art/Art.h"
#include "board/art/SymbolGroups.h"

#include <cmath>

namespace board::art {

using namespace ::art;

using platform::Props;
using platform::SymbolDef;
using platform::Symbols;

namespace {

// The face sits on the cube's right face; these are its rest positions.
constexpr Point kEyes{12.5, 0.3};
constexpr Point kMouth{13, 7.4};

// One glance of the face: it starts at `start`, leans towards the roll until `leadEnd`, then
// jumps to its own tail, where it blinks and eases back to rest.
struct Glance {
    int start, leadEnd, tail;
    double dx, dy;  // screen direction of the roll
};
// Segments for the rolls "-+", "+-", "++" and "--".
constexpr Glance kGlances[] = {
    {2, 8, 40, -1, 0.57}, {9, 16, 70, 1, -0.57}, {17, 24, 100, 1, 0.57}, {25, 32, 130, -1, -0.57}};
constexpr int kTailLength = 23;
constexpr int kFaceFrames = 130 + kTailLength;

void drawEyes(Graphics& g) {
    g.noLine();
    g.beginFill(kFaceInk);
    g.drawEllipse(-4.5 - 1.8, 2.55 - 2.5, 3.6, 5);
    g.drawEllipse(4.5 - 1.8, -2.55 - 2.5, 3.6, 5);
    g.endFill();
    g.beginFill(kPaper, 0.9);
    g.drawCircle(-4.5 - 0.6, 2.55 - 1.2, 0.8);
    g.drawCircle(4.5 - 0.6, -2.55 - 1.2, 0.8);
    g.endFill();
}

void drawMouth(Graphics& g) {
    g.lineStyle(1.8, kFaceInk);
    g.moveTo(-5.5, 1.95);
    g.curveTo(0, 3.95, 5.5, -4.05);
    g.noLine();
    g.beginFill(kBlush, 0.45);
    g.drawEllipse(-10.5, 0.95, 5, 3.2);
    g.endFill();
}

// The keys of one part of the face over every glance: it leans towards the roll, holds, blinks
// if it is the eyes, and eases back to rest.
void glanceKeys(SymbolDef& d, Point rest, double lean, double scaleX, double scaleY, bool blink) {
    const Props still{.x = rest.x, .y = rest.y, .scaleX = 1, .scaleY = 1};
    for (const Glance& s : kGlances) {
        const Props leaning{.x = rest.x + lean * s.dx, .y = rest.y + lean * s.dy,
                            .scaleX = scaleX, .scaleY = scaleY};
        d.key(s.start, still, true, 1)
            .key(s.leadEnd, leaning)
            .key(s.tail, leaning, true, blink ? 0 : 1);
        if (blink)
            d.key(s.tail + 8, {.scaleY = 0.15}, true, 1).key(s.tail + 11, {.scaleY = 1}, true, 1);
        d.key(s.tail + kTailLength, still);
    }
}

SymbolDef face() {
    SymbolDef d("boardMasterFace");
    d.frames(kFaceFrames).stopAt({1});
    d.place("eyes", "boardMasterEyes", 1, kFaceFrames,
            {.x = kEyes.x, .y = kEyes.y, .scaleX = 1, .scaleY = 1});
    glanceKeys(d, kEyes, 2.6, 1, 1, true);
    d.place("mouth", "boardMasterMouth", 1, kFaceFrames,
            {.x = kMouth.x, .y = kMouth.y, .scaleX = 1, .scaleY = 1});
    glanceKeys(d, kMouth, 1.4, 0.75, 1.3, false);
    for (const Glance& s : kGlances) {
        d.gotoAndPlayAt(s.leadEnd, s.tail);
        d.stopAt({s.tail + kTailLength});
    }
    return d;
}

// Speed lines behind a cube rolling up and to the right; flipped for the
// other directions. Rests empty on its last frame.
constexpr int kTrailFrames = 24;
SymbolDef trail() {
    SymbolDef d("boardMasterTrail");
    d.frames(kTrailFrames).stopAt({kTrailFrames});
    const double ux = 0.870, uy = -0.492;  // the roll's direction
    const double nx = 0.492, ny = 0.870;   // across it
    for (int f = 1; f <= 20; ++f) {
        const double p = (f - 1) / 19.0;
        d.drawing(f, [=](Graphics& g) {
            const double back = 31 + 12 * p, alpha = 0.8 * (1 - p);
            struct Line {
                double across, length;
            };
            g.lineStyle(2.2, kDizzy, alpha);
            for (const Line& l : {Line{-9, 11}, Line{0, 16}, Line{9, 9}}) {
                const double cx = -ux * back + nx * l.across, cy = -uy * back + ny * l.across;
                g.moveTo(cx - ux * l.length / 2, cy - uy * l.length / 2);
                g.lineTo(cx + ux * l.length / 2, cy + uy * l.length / 2);
            }
            g.noLine();
        });
    }
    return d;
}

SymbolDef colourClip() {
    SymbolDef d("Symbol1az_255");
    d.frames(kMasterColorCount);
    for (int c = 1; c <= kMasterColorCount; ++c) {
        d.drawing(c, [c](Graphics& g) { drawCube(g, masterCubeColor(c)); });
        d.stopAt({c});
    }
    d.place("ickup", "boardMasterFace", 1, kMasterColorCount, {.frame = 1});
    return d;
}

SymbolDef masterCube() {
    SymbolDef d("ustaKupp");
    d.frames(1).stopAt({1});
    d.place("icerde", "Symbol1az_255", 1, 1);
    d.place("sagalt", "boardMasterTrail", 1, 1, {.scaleY = -1, .frame = kTrailFrames});
    d.place("sagust", "boardMasterTrail", 1, 1, {.frame = kTrailFrames});
    d.place("solalt", "boardMasterTrail", 1, 1,
            {.scaleX = -1, .scaleY = -1, .frame = kTrailFrames});
    d.place("solust", "boardMasterTrail", 1, 1, {.scaleX = -1, .frame = kTrailFrames});
    return d;
}

}  // namespace

void defineMasterCube() {
    Symbols::define(SymbolDef("boardMasterEyes").drawing(1, drawEyes));
    Symbols::define(SymbolDef("boardMasterMouth").drawing(1, drawMouth));
    Symbols::define(face());
    Symbols::define(trail());
    Symbols::define(colourClip());
    Symbols::define(masterCube());
}

}  // namespace board::art
