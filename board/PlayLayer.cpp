/*
 * Ties the layer's placed children to its members by instance name at construction, and hands the
 * confetti calls on to the shower the layer owns.
 */
#include "board/PlayLayer.h"


namespace board {

using platform::Event;

PlayLayer::PlayLayer() : MovieClip(kClassName) {
    bind("axisView", axisView);
    bind("axis_mc", axis_mc);
    bind("close_mc", close_mc);
    bind("directions", directions);
    bind("efektkup", efektkup);
    bind("hammer_mc", hammer_mc);
    bind("hammermaske", hammermaske);
    bind("isim", isim);
    bind("levelGecis", levelGecis);
    bind("refresh_mc", refresh_mc);
    bind("tutorial", tutorial);
    bind("undo_mc", undo_mc);
    // Frame scripts count from 0, so this one belongs to the first frame.
    addFrameScript(0, [this] { frame1(); });
}

// `_cons` is a reference to `confetti_.pieces`, so this empties the shower's own list, not a copy.
void PlayLayer::frame1() { _cons.clear(); }

std::shared_ptr<ConfettiPiece> PlayLayer::pickOne() { return confetti_.pickOne(); }

void PlayLayer::loadConfetti() { confetti_.load(); }

void PlayLayer::confettiEksin(Event& e) { confetti_.step(e); }

void PlayLayer::confetiYoket() { confetti_.clear(); }

void definePlayLayerClasses() {
    platform::Symbols::defineClass<PlayLayer>(PlayLayer::kClassName);
    defineConfettiClasses();
}

}  // namespace board
