#include "board/art/BoardArt.h"

namespace board::art {

void registerBoardArt() {}

}  // namespace board::art
