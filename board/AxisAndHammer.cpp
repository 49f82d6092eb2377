// The axis view and the hammer: the board's calls into them. They do nothing until their panels
// take part in the board.
#include "board/PlayBoard.h"

namespace board {

void PlayBoard::updateAxis() {}
void PlayBoard::axisDown(platform::Event&) {}
void PlayBoard::hammerDown(platform::Event&) {}
void PlayBoard::closeHammerPanel() {}

}  // namespace board
