#pragma once
// The play layer (class Symbol34_131): the controls and overlays of the play screens as named
// children, and the confetti of the win sequence, stepped on the frame event without tweens.
#include "board/Confetti.h"
#include "platform/Platform.h"

#include <functional>
#include <vector>

namespace board {

class PlayLayer : public platform::MovieClip {
public:
    static constexpr const char* kClassName = "Symbol34_131";
    static constexpr int kConfettiPieces = 18;

    PlayLayer();

    // Children placed by the art.
    platform::MovieClipPtr axisView, axis_mc, close_mc, directions, efektkup, hammer_mc,
        hammermaske, levelGecis, refresh_mc, tutorial, undo_mc;
    std::shared_ptr<platform::TextField> isim;

private:
    // Declared before _cons, which names its list.
    ConfettiShower confetti_{*this, kConfettiPieces};

public:
    // The pieces now on the layer, in the order they were made.
    std::vector<std::shared_ptr<ConfettiPiece>>& _cons = confetti_.pieces;

    void loadConfetti();
    void confettiEksin(platform::Event& e);
    void confetiYoket();
    std::shared_ptr<ConfettiPiece> pickOne();
    void frame1();

    // Uniform in [0, 1); tests may replace it.
    static std::function<double()>& random() { return ConfettiShower::random(); }
};

// Defines the classes of the layer and the confetti pieces.
void definePlayLayerClasses();

}  // namespace board
