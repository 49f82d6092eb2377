// The master cube's slide to its new place, and the win sequence when one cube is left.
#include "board/PlayBoard.h"
#include "tween/Tween.h"

namespace board {

using tween::Strong;
using tween::Tween;
namespace prop = platform::prop;

namespace {
struct Face {
    const char* direction;
    const char* clip;
    int ickupFrame;
};
constexpr Face kFaces[] = {{"++", "sagalt", 17}, {"--", "solust", 25}, {"+-", "sagust", 9},
                           {"-+", "solalt", 2}};
}  // namespace

void PlayBoard::ustaKupMove(int X, int Y, const std::string& direc, const std::string& masterDirec) {
    BoardState& s = state();
    PlayLayer& l = layer();
    Tween::killTweensOf(s.ustaKup);
    l.undo_mc->setAlpha(0);
    l.undo_mc->setVisible(false);
    root_.slideEffect();
    if (s.oncekiUstaPosX != -1 && s.oncekiUstaPosY != -1) {
        s.ustaKup->setX(s.oncekiUstaPosX);
        s.ustaKup->setY(s.oncekiUstaPosY);
    }
    s.oncekiUstaPosX = X;
    s.oncekiUstaPosY = Y;
    Tween::to(s.ustaKup, 0.6, {{prop::x, X}, {prop::y, Y}},
              {.ease = Strong::easeOut, .onComplete = later([this] {
                   PlayLayer& layer = this->layer();
                   if (!state().undoWithdrawn) {
                       layer.undo_mc->setVisible(true);
                       layer.undo_mc->setAlpha(1);
                   }
                   updateAxis();
                   if (state().kalanKutular.size() == 1) winSequence();
               })});
    for (const Face& face : kFaces) {
        if (masterDirec != face.direction) continue;
        childClip(s.ustaKup, face.clip)->gotoAndPlay(1);
        childClip(childClip(s.ustaKup, "icerde"), "ickup")->gotoAndPlay(face.ickupFrame);
    }
}

void PlayBoard::winSequence() {
    BoardState& s = state();
    PlayLayer& l = layer();
    l.tutorial->setVisible(false);
    root_.winEffect();
    removeEvents4();
    l.loadConfetti();
    auto cube = s.ustaKup;
    Tween::to(cube, 1.0, {{prop::y, cube->y() - 2 * s.yArtis}},
              {.ease = Strong::easeOut, .onComplete = later([this, cube] {
                   BoardState& st = state();
                   st.kalanKutular.clear();
                   updateAxis();
                   Tween::to(cube, 2.0, {{prop::y, cube->y() + 4 * st.yArtis}},
                             {.ease = Strong::easeOut,
                              .onComplete = later([this] { passNewLevel(); })});
               })});
}

}  // namespace board
