// Undo of the last move, and the restart of a changed board through the level-end transition.
#include "board/PlayBoard.h"
#include "tween/Tween.h"

namespace board {

using platform::Event;

void PlayBoard::undoDown(Event&) {
    BoardState& s = state();
    PlayLayer& l = layer();
    // A slide still running would carry the cube away from where undo puts it.
    tween::Tween::killTweensOf(s.ustaKup);
    l.undo_mc->setVisible(false);
    s.undoKilit = false;
    root_.sound.slideEffect();
    auto restored = cubeClip(s.undoKutu);
    restored->setAlpha(1);
    if (s.undoKutu_2.empty()) {
        s.kalanKutular = s.undoKalanKutular;
    } else {
        cubeClip(s.undoKutu_2)->gotoAndStop(2);
        s.kalanKutular_2 = s.undoKalanKutular_2;
    }
    // The hammer's cursor may have hidden the parked cube or left it on a cursor frame.
    restored->setVisible(true);
    restored->gotoAndStop(holds(s.kalanKutular_2, s.undoKutu.substr(4)) ? 2 : 1);
    s.masterKonum = s.undoMasterKonum;
    s.oncekiX = s.masterKonum[0];
    s.oncekiY = s.masterKonum[1];
    s.oncekiZ = s.masterKonum[2];
    if (!s.rebuildModel()) platform::trace("undo left lists that make no board");
    setDepthOfMasterCube();
    s.ustaKup->setX(restored->x());
    s.ustaKup->setY(restored->y() - 2 * s.yArtis);
    s.oncekiUstaPosX = s.ustaKup->x();
    s.oncekiUstaPosY = s.ustaKup->y();
    setAllDepth();
    setDirection();
    updateAxis();
}

void PlayBoard::refreshDown(Event&) {
    BoardState& s = state();
    PlayLayer& l = layer();
    childClip(l.refresh_mc, "pulse")->gotoAndStop(1);
    childClip(l.refresh_mc, "arkaEfekt")->gotoAndPlay(1);
    if (s.kalanKutular.size() == s.level.size() + s.level_2.size() &&
        s.kalanKutular_2.size() == s.level_2.size())
        return;
    root_.sound.clickEffect();
    s.fromRefresh = true;
    s.oncekiUstaPosX = s.oncekiUstaPosY = -1;
    hideShownArrows();
    passNewLevel();
}

}  // namespace board
