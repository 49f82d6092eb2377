// The master cube's slide to its new place, and the win sequence when one cube is left.
#include "board/PlayBoard.h"

namespace board {

void PlayBoard::ustaKupMove(int X, int Y, const std::string&, const std::string& masterDirec) {
    PlayLayer& l = layer();
    l.undo_mc->setAlpha(0);
    l.undo_mc->setVisible(false);
    root_.sound.slideEffect();
    cubes_.slideMaster(X, Y, masterDirec, life_.whileAlive([this] {
        PlayLayer& layer = this->layer();
        if (!state().undoWithdrawn) {
            layer.undo_mc->setVisible(true);
            layer.undo_mc->setAlpha(1);
        }
        updateAxis();
        if (state().kalanKutular.size() == 1) winSequence();
    }));
}

void PlayBoard::winSequence() {
    PlayLayer& l = layer();
    l.tutorial->setVisible(false);
    root_.sound.winEffect();
    removeEvents4();
    l.loadConfetti();
    cubes_.riseAndFall(life_.whileAlive([this] { updateAxis(); }),
                       life_.whileAlive([this] { passNewLevel(); }));
}

}  // namespace board
