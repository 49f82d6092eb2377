// The clips that play when a button is pressed, and other small timelines shared by screens.
#include "art/Art.h"

namespace art {

using platform::Props;
using platform::SymbolDef;
using platform::Symbols;

// Returns the symbol unregistered; the caller has to define it.
SymbolDef pressEffect(const std::string& className, const std::string& child,
                      const std::string& shape, Props from, Props to) {
    SymbolDef d(className);
    // Playback stops on frame kPressRest, one past the child's last frame, so the finished effect
    // leaves nothing on view.
    d.frames(kPressRest).stopAt({kPressRest});
    d.place(child, shape, 1, kPressRest - 1).tweenFrom(1, from, 1).key(kPressRest - 1, to);
    return d;
}

SymbolDef ringShape(const std::string& className, double r, double width, uint32_t color,
                    double alpha) {
    return SymbolDef(className).drawing(1, [=](Graphics& g) {
        g.lineStyle(width, color, alpha);
        g.drawCircle(0, 0, r);
        g.noLine();
    });
}

SymbolDef roundRectShape(const std::string& className, double w, double h, double corner,
                         uint32_t color, double alpha) {
    return SymbolDef(className).drawing(1, [=](Graphics& g) {
        g.beginFill(color, alpha);
        // Centred on the origin: w 100 runs from -50 to 50.
        g.drawRoundRect(-w / 2, -h / 2, w, h, corner);
        g.endFill();
    });
}

void defineBobbing(const std::string& className, const std::string& childSymbol) {
    SymbolDef d(className);
    d.frames(60);
    // Frame 60 repeats frame 1's y of 0, so looping shows no jump after the 7-pixel rise.
    d.place("bubble", childSymbol, 1, 60)
        .tweenFrom(1, {.y = 0}, -1)
        .tweenFrom(30, {.y = -7}, 1)
        .key(60, {.y = 0});
    Symbols::define(std::move(d));
}

// The first definition under a class name stays; a later one is dropped silently, even when it
// differs.
void defineOnce(SymbolDef def) {
    if (!Symbols::find(def.className())) Symbols::define(std::move(def));
}

}  // namespace art
