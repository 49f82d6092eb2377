// The hammer on the board: the button opens the hammer panel while hammers are left, and a
// confirmed cube leaves the board, costs a hammer and the board carries on as after a move.
#include "board/HammerPanel.h"
#include "board/PlayBoard.h"

#include <algorithm>
#include <climits>

namespace board {

namespace {

constexpr double kCancelX = 271.6;

std::shared_ptr<HammerPanel> panelOf(game::Game& root) {
    return std::dynamic_pointer_cast<HammerPanel>(root.clips.hammerSwipe);
}

// One hammer from the first stock that has one, written and flushed at once; false when all
// four are empty.
bool spendHammer(game::Game& root) {
    const std::pair<const char*, int*> stocks[] = {{"hammer40", &root.progress.hammer40},
                                                   {"hammer14", &root.progress.hammer14},
                                                   {"hammer8", &root.progress.hammer8},
                                                   {"hammer3", &root.progress.hammer3}};
    for (auto [key, stock] : stocks) {
        if (*stock <= 0) continue;
        --*stock;
        root.saved.savedFile->data()[key] = *stock;
        root.saved.savedFile->flush();
        return true;
    }
    return false;
}

int hammerSum(const game::Game& root) {
    const long long sum =
        (long long)root.progress.hammer3 + root.progress.hammer8 + root.progress.hammer14 + root.progress.hammer40;
    return int(std::clamp<long long>(sum, 0, INT_MAX));
}

}  // namespace

void PlayBoard::hammerDown(platform::Event& e) {
    e.preventDefault();
    e.stopPropagation();
    auto panel = panelOf(root_);
    if (!rules_.hammer || root_.progress.hammersum <= 0 || !panel) return;
    BoardState& s = state();
    // A level end or intro is about to replace the board the panel would copy.
    if (s.passnew || s.loadagirdi) return;
    PlayLayer& l = layer();
    panel->setBoard(this);
    panel->removeMove();
    panel->setMove();
    panel->setStartKonum(s.masterKonum);
    panel->setVisible(true);
    l.hammermaske->setVisible(true);
    if (root_.clips.hammermaske2) root_.clips.hammermaske2->setVisible(false);
    panel->OK->setVisible(true);
    // The board itself stays sharp, so the cursor can be read.
    for (auto& o : {l.hammer_mc, l.close_mc, l.undo_mc, l.refresh_mc, l.directions})
        o->setFilters({s.myBlur});
    panel->notOK->setX(kCancelX);
    auto& data = root_.saved.savedFile->data();
    if (data["hammertutorial"].asBool()) {
        panel->hammertutorial->setVisible(false);
    } else {
        data["hammertutorial"] = true;
        root_.saved.savedFile->flush();
        panel->hammertutorial->setVisible(true);
    }
}

void PlayBoard::removeCube(const std::string& code, int kind) {
    BoardState& s = state();
    PlayLayer& l = layer();
    auto clip = cubeClip("kup_" + code);
    clip->setAlpha(0);
    clip->setVisible(false);
    Codes& list = kind == 1 ? s.kalanKutular : s.kalanKutular_2;
    if (auto it = std::find(list.begin(), list.end(), code); it != list.end()) list.erase(it);
    if (!s.rebuildModel()) platform::trace("the hammer left lists that make no board");

    spendHammer(root_);
    root_.progress.hammersum = hammerSum(root_);
    childText(childClip(l.hammer_mc, "hammertxt"), "hammernumtxt")
        ->setText(std::to_string(root_.progress.hammersum));
    if (root_.clips.hammerSwipe) root_.clips.hammerSwipe->setVisible(false);

    // The undo step was taken before the blow: it would bring back a cube nobody sees.
    s.undoKilit = false;
    s.undoWithdrawn = true;

    auto support = cubeClip("kup_" + cellText(s.masterKonum));
    ustaKupMove(int(support->x()), int(support->y()) - 2 * s.yArtis, "duz", "");
    if (s.kalanKutular.size() == 1) recordSolve();
    setDirection();
    updateAxis();
}

void PlayBoard::cancelOpenHammerPanel() {
    if (auto panel = panelOf(root_); panel && panel->visible()) panel->removeMask();
}

void PlayBoard::closeHammerPanel() {
    if (auto panel = panelOf(root_)) panel->removeEvents49();
}

}  // namespace board
