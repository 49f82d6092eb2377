// Building a level: the full grid of cells, the master cube on its start cube, the drawing
// order, and the level intro that brings the board and the controls in.
#include "board/PlayBoard.h"
#include "levels/Isometric.h"
#include "tween/Tween.h"

#include <algorithm>
#include <stdexcept>

namespace board {

using tween::Strong;
using tween::Tween;
namespace prop = platform::prop;

namespace {
constexpr int kHeights = 9;  // the grid has one height above the level data for the master cube

bool contains(const std::vector<int>& list, int code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}
}  // namespace

void PlayBoard::loadLevel(const std::vector<int>& arr) {
    BoardState& s = state();
    PlayLayer& l = layer();
    auto model = levels::BoardModel::fromLevel(arr, s.level_2, s.kupPos);
    if (!model) throw std::runtime_error("the level data does not make a board");

    s.kalanKutular.clear();
    s.kalanKutular_2.clear();
    s.oncekiUstaPosX = -1;
    s.oncekiUstaPosY = -1;
    size_t count = 0;
    const size_t total = arr.size() + s.level_2.size();
    s.loadagirdi = true;

    s.kupContainer->removeChildren();
    s.kupContainer->addChild(l.efektkup);

    auto makeMasterCube = [&] {
        s.ustaKup = std::dynamic_pointer_cast<platform::MovieClip>(
            platform::Symbols::create("ustaKupp"));
        if (!s.ustaKup) throw std::runtime_error("the master cube is not a clip");
        const int colour = int(root_.savedFile->data()["selectedColor"].asInt());
        childClip(s.ustaKup, "icerde")->gotoAndStop(colour);
        auto start = cubeClip("kup_" + std::to_string(s.kupPos));
        s.ustaKup->setX(start->x());
        s.ustaKup->setY(start->y() - 2 * s.yArtis);
        const std::string digits = std::to_string(s.kupPos);
        s.masterKonum = {digits[0] - '0', digits[1] - '0', digits[2] - '0'};
        s.oncekiX = s.masterKonum[0];
        s.oncekiY = s.masterKonum[1];
        s.oncekiZ = s.masterKonum[2];
        s.undoMasterKonum = s.masterKonum;
        s.undoKalanKutular = s.kalanKutular;
        s.undoKalanKutular_2 = s.kalanKutular_2;
        s.undoKutu = "kup_" + std::to_string(s.kupPos);
        s.undoKutu_2 = "";
    };

    const levels::IsoSteps steps{s.xArtis, double(s.yArtis)};
    for (int x = 1; x <= 8; ++x)
        for (int z = 1; z <= kHeights; ++z)
            for (int y = 1; y <= 8; ++y) {
                const std::string code = cellText(x, y, z);
                auto cell = std::dynamic_pointer_cast<platform::MovieClip>(
                    platform::Symbols::create("griKup"));
                if (!cell) throw std::runtime_error("a grid cell is not a clip");
                cell->setName("kup_" + code);
                cell->setWidth(levels::kCubeWidth);
                cell->setHeight(levels::kCubeHeight);
                cell->setVisible(false);
                const levels::IsoPoint at = levels::isoOffset({x, y, z}, steps);
                cell->setX(s.startpointX + at.x);
                cell->setY(s.startpointY + at.y);
                s.kupContainer->addChild(cell);
                const int number = std::stoi(code);
                if (contains(s.level_2, number)) {
                    cell->setVisible(true);
                    cell->gotoAndStop(2);
                    s.kalanKutular.push_back(code);
                    s.kalanKutular_2.push_back(code);
                    if (++count == total) makeMasterCube();
                }
                if (contains(arr, number)) {
                    cell->setVisible(true);
                    s.kalanKutular.push_back(code);
                    if (++count == total) makeMasterCube();
                }
            }
    s.model = *model;

    s.kupContainer->addChild(s.ustaKup);
    setDepthOfMasterCube();

    auto banner = childText(l.levelGecis, "levelTxt");
    banner->setText(rules_.bannerShowsLevel ? std::to_string(root_.curr) : kSharedBanner);
    l.levelGecis->setVisible(true);
    banner->setVisible(true);

    if (s.passnewbutton) {
        showLevelAtOnce();
        return;
    }
    auto maske = childClip(l.levelGecis, "maske");
    auto gecis = l.levelGecis;
    auto step5 = later([this, gecis, banner] {
        banner->setVisible(false);
        Tween::to(gecis, 1.0, {{prop::scaleX, 1}, {prop::scaleY, 1}, {prop::alpha, 0}},
                  {.ease = Strong::easeIn, .onComplete = later([this] { introEnd(); })});
    });
    auto step4 = [maske, step5] {
        Tween::to(maske, 0.5, {{prop::alpha, 1}}, {.ease = Strong::easeOut, .onComplete = step5});
    };
    auto step3 = [maske, step4] {
        Tween::to(maske, 0.1, {}, {.ease = Strong::easeOut, .delay = 1, .onComplete = step4});
    };
    auto step2 = [maske, step3] {
        Tween::to(maske, 0.5, {{prop::alpha, 0}}, {.ease = Strong::easeOut, .onComplete = step3});
    };
    Tween::to(gecis, 0.5, {{prop::alpha, 1}}, {.ease = Strong::easeOut, .onComplete = step2});
}

void PlayBoard::showTutorialByLevel() {
    layer().tutorial->setVisible(rules_.tutorial && root_.curr == 1 && root_.levelType != 2);
}

void PlayBoard::controlsAtRest() {
    BoardState& s = state();
    PlayLayer& l = layer();
    l.refresh_mc->setVisible(true);
    l.close_mc->setVisible(true);
    if (rules_.hammer) l.hammer_mc->setVisible(true);
    l.axis_mc->setVisible(true);
    l.axis_mc->setY(700 - s.reklamPayi);
    l.axisView->setY(920);
    l.levelGecis->setVisible(false);
    showTutorialByLevel();
    childClip(l.directions, "maske")->setAlpha(1);
}

void PlayBoard::boardReady() {
    BoardState& s = state();
    pressArea()->setVisible(true);
    setDirection();
    updateAxis();
    s.passnew = s.passnewbutton = s.loadagirdi = false;
}

void PlayBoard::introEnd() {
    BoardState& s = state();
    PlayLayer& l = layer();
    Tween::to(s.kupContainer, 0.5, {{prop::alpha, 1}}, {.ease = Strong::easeOut});
    controlsAtRest();
    std::vector<platform::DisplayObjectPtr> controls{l.refresh_mc, l.close_mc};
    if (rules_.hammer) controls.push_back(l.hammer_mc);
    controls.insert(controls.end(), {l.axis_mc, l.directions, l.axisView});
    Tween::to(controls, 0.5, {{prop::alpha, 1}}, {.ease = Strong::easeOut});
    boardReady();
    if (s.oyunhazir) {
        s.oyunhazir = false;
        setEvents4();
    }
}

void PlayBoard::showLevelAtOnce() {
    BoardState& s = state();
    PlayLayer& l = layer();
    for (auto& c : {l.refresh_mc, l.undo_mc, l.close_mc, l.hammer_mc, l.axis_mc, l.directions,
                    l.axisView})
        c->setAlpha(1);
    childText(l.levelGecis, "levelTxt")->setVisible(false);
    s.kupContainer->setAlpha(1);
    controlsAtRest();
    boardReady();
    l.levelGecis->setScaleX(1);
    l.levelGecis->setScaleY(1);
    l.levelGecis->setAlpha(0);
}

void PlayBoard::setDepthOfMasterCube() {
    BoardState& s = state();
    const Konum& k = s.masterKonum;
    auto above = cubeClip(clipName(k[0], k[1], k[2] + 1));
    s.kupContainer->setChildIndex(s.ustaKup, s.kupContainer->getChildIndex(above.get()));
}

void PlayBoard::setAllDepth() {
    BoardState& s = state();
    int counter = 0;
    for (int x = 1; x <= 8; ++x)
        for (int z = 1; z <= kHeights; ++z)
            for (int y = 1; y <= 8; ++y)
                s.kupContainer->setChildIndex(cubeClip(clipName(x, y, z)), counter++);
    setDepthOfMasterCube();
    s.kupContainer->setChildIndex(layer().efektkup, s.specialDepth);
}

}  // namespace board
