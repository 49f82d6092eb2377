// Writes PNGs of the board's symbols and of sample play screens, to look at the art:
//   board_art_gallery [output folder] [pack level]
#include "board/art/BoardArt.h"
#include "levels/BoardModel.h"
#include "levels/Isometric.h"
#include "levels/LevelPack.h"
#include "platform/Platform.h"
#include "platform/testing/GameDriver.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace platform;

namespace {

// The cast gives null when the symbol's class is not a MovieClip, so the name must be that of a
// clip.
MovieClipPtr clip(const std::string& className) {
    return std::dynamic_pointer_cast<MovieClip>(Symbols::create(className));
}

// Walks the dotted path one name at a time: "icerde.ickup" finds icerde in o, then ickup in
// icerde. The result is null when a name is not found, when a step on the way is no container, or
// when the last object is not a T. An empty path does not mean o itself; it looks for a child with
// an empty name.
template <class T = MovieClip>
std::shared_ptr<T> child(const DisplayObjectPtr& o, const std::string& path) {
    DisplayObjectPtr cur = o;
    size_t start = 0;
    while (cur && start <= path.size()) {
        const size_t dot = path.find('.', start);
        // The second argument of substr is a length, hence dot - start; npos takes the rest of the
        // path.
        const std::string part = path.substr(start, dot == std::string::npos ? dot : dot - start);
        auto box = std::dynamic_pointer_cast<DisplayObjectContainer>(cur);
        cur = box ? box->getChildByName(part) : nullptr;
        // Has to come before the next line: npos + 1 wraps to 0 and would begin the path again.
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return std::dynamic_pointer_cast<T>(cur);
}

// Copies share the same clips, so a change made through one copy shows on the screen. The master
// is kept apart from the cells, which hold only the level's cubes.
struct Board {
    levels::BoardModel model;
    std::shared_ptr<Sprite> container;
    MovieClipPtr master;
    std::vector<MovieClipPtr> cells;
};

// Levels count from 1 and the pack's tables from 0: level 6 reads entry 5. The level must lie
// between 1 and the pack's size.
Board buildBoard(const levels::LevelPack& pack, int level, int colour) {
    const size_t i = size_t(level - 1);
    Board b;
    b.model = *levels::BoardModel::fromLevel(pack.levels[i], pack.levels_2[i], pack.cubePos[i]);
    b.container = make<Sprite>();
    const double ox = pack.startPoints[i][0], oy = pack.startPoints[i][1] - 50;
    const levels::Cell support = levels::fromCode(pack.cubePos[i]);
    // Later children are drawn over earlier ones, so this nesting is also the drawing order, and
    // the master is added in the same pass to take its turn among the cubes. z runs to 9, one more
    // than x and y, to leave a cell for a master standing on a support at z 8.
    for (int x = 1; x <= 8; ++x)
        for (int z = 1; z <= 9; ++z)
            for (int y = 1; y <= 8; ++y) {
                const levels::Cell c{x, y, z};
                if (c == levels::Cell{support.x, support.y, support.z + 1}) {
                    b.master = clip("ustaKupp");
                    // The offset is taken from the support below, not from the master's own cell.
                    const auto p = levels::masterOffset(support);
                    b.master->setX(ox + p.x);
                    b.master->setY(oy + p.y);
                    child(b.master, "icerde")->gotoAndStop(colour);
                    b.container->addChild(b.master);
                }
                if (!b.model.occupied(c)) continue;
                auto cube = clip("griKup");
                cube->setWidth(levels::kCubeWidth);
                cube->setHeight(levels::kCubeHeight);
                const auto p = levels::isoOffset(c);
                cube->setX(ox + p.x);
                cube->setY(oy + p.y);
                if (b.model.special(c)) cube->gotoAndStop(2);
                b.container->addChild(cube);
                // Kept in drawing order: the first cell is the one drawn first, the last lies over
                // the others.
                b.cells.push_back(cube);
            }
    return b;
}

// The three projections, as the board's axis refresh draws them.
void fillAxis(const DisplayObjectPtr& layer, const levels::BoardModel& m, int colour) {
    const levels::Cell s = m.support();
    for (int n = 1; n <= 3; ++n)
        for (int a = 1; a <= 9; ++a)
            for (int b = 1; b <= 9; ++b) {
                // The name ends in the two digits a and b: n 1, a 3, b 7 is axisView.axis1.kare37.
                auto cell = child(layer, "axisView.axis" + std::to_string(n) + ".kare" +
                                             std::to_string(a) + std::to_string(b));
                bool on = false, master = false;
                for (int u = 1; u <= 8; ++u)
                    for (int v = 1; v <= 8; ++v) {
                        // Each view drops one axis and lights a square if a cube stands anywhere
                        // along it: view 1 drops y, view 2 x, view 3 z. Where z is shown it is 10
                        // - b, so b 1 is the highest layer, z 9, and b 9 is z 1. View 2 turns y
                        // round in the same way.
                        if (n == 1) on |= m.occupied({a, u, 10 - b});
                        if (n == 2) on |= m.occupied({u, 10 - a, 10 - b});
                        if (n == 3) on |= m.occupied({a, b, u});
                    }
                // The master is one above its support. With the support at {3, 4, 5} it is at z 6,
                // so it marks kare34 in view 1, kare64 in view 2 and kare34 in view 3.
                if (n == 1) master = s.z + 1 == 10 - b && s.x == a;
                if (n == 2) master = s.z + 1 == 10 - b && s.y == 10 - a;
                if (n == 3) master = s.y == b && s.x == a;
                // Frame 1 is the plain square and the master's colours follow it: colour 1 is
                // frame 2.
                cell->gotoAndStop(master ? 1 + colour : 1);
                cell->setVisible(on || master);
            }
}

void showArrows(const DisplayObjectPtr& layer, const levels::BoardModel& m) {
    // Paired by index with kDirections, so the two orders must agree.
    const char* names[] = {"solust", "sagalt", "solalt", "sagust"};
    for (size_t k = 0; k < 4; ++k)
        if (m.probe(levels::kDirections[k]).kind != levels::MoveKind::Blocked)
            child(layer, std::string("directions.") + names[k])->gotoAndPlay(2);
}

void sheet(GameDriver& game, const std::shared_ptr<Sprite>& root) {
    auto back = make<Shape>();
    back->graphics().beginFill(0xF3F6FC);
    back->graphics().drawRect(0, 0, 480, 800);
    back->graphics().endFill();
    root->addChild(back);
    // Frames count from 1, so 0 can mean that the clip is left as it was created. The clip is
    // returned for callers that go on to start or change its children.
    auto put = [&](const std::string& cls, double x, double y, double s = 1, int frame = 0) {
        auto c = clip(cls);
        c->setX(x);
        c->setY(y);
        c->setScaleX(s);
        c->setScaleY(s);
        if (frame) c->gotoAndStop(frame);
        root->addChild(c);
        return c;
    };
    for (int f = 1; f <= 5; ++f) put("griKup", 50 + (f - 1) * 95, 70, 1.6, f);
    for (int c = 1; c <= 6; ++c) {
        auto m = put("ustaKupp", 45 + (c - 1) * 78, 190, 1.4);
        child(m, "icerde")->gotoAndStop(c);
    }
    auto rolling = put("ustaKupp", 60, 300, 1.4);
    child(rolling, "sagust")->gotoAndPlay(1);
    child(rolling, "icerde.ickup")->gotoAndPlay(9);
    auto arrow = put("sagust_138", 170, 300);
    arrow->gotoAndPlay(2);
    auto effect = put("boardLostCubeEffect", 260, 300, 1.2);
    effect->gotoAndPlay(2);
    auto pulse = put("boardRestartButton", 360, 300);
    child(pulse, "pulse")->gotoAndPlay(1);
    put("boardHammerButton", 430, 300);
    auto stuck = put("boardStuckSignal", 130, 380);
    stuck->gotoAndPlay(1);
    auto solved = put("boardSolvedSignal", 360, 380);
    solved->gotoAndPlay(1);
    for (int n = 1; n <= 13; ++n) put("con" + std::to_string(n), 30 + (n - 1) * 35, 450, 1.5);
    auto banner = put("boardLevelBanner", 130, 540);
    child(banner, "maske")->setAlpha(0);
    child<TextField>(banner, "levelTxt")->setText("27");
    put("boardLevelBanner", 350, 540);
    put("boardTutorialHint", 240, 640, 1, 2);
    put("cogulKupyr\u0131864_156", 60, 740, 1.5, 1);
    put("cogulKupyr\u0131864_156", 120, 740, 1.5, 2);
    auto can = put("boardHammerCan", 260, 720);
    can->gotoAndPlay(2);
    auto cannot = put("boardHammerCannot", 260, 770);
    cannot->gotoAndPlay(2);
    // Stepped once everything is placed and started, so that the picture catches the animations
    // under way.
    game.step(9);
}

// The level banner as the intro shows it at its start: full size over the board.
MovieClipPtr showBanner(const DisplayObjectPtr& layer) {
    auto banner = child(layer, "levelGecis");
    banner->setVisible(true);
    banner->setAlpha(1);
    banner->setScaleX(2);
    banner->setScaleY(2);
    return banner;
}

// Filmstrips of the symbols' own animations, one row per clip, frames left to right.
void motion(GameDriver& game, const std::shared_ptr<Sprite>& root) {
    // The root still holds the symbol sheet, which would otherwise show in this picture too.
    root->removeChildren();
    auto back = make<Shape>();
    back->graphics().beginFill(0xF3F6FC);
    back->graphics().drawRect(0, 0, 480, 800);
    back->graphics().endFill();
    root->addChild(back);
    // The path leads to the child whose frames are shown; empty means the symbol itself.
    struct Row {
        std::string symbol, path;
        std::vector<int> frames;
        double scale;
    };
    const std::vector<Row> rows = {
        {"ustaKupp", "icerde.ickup", {1, 19, 23, 102, 107, 109, 112, 123}, 1.3},
        {"ustaKupp", "sagalt", {1, 4, 8, 12, 16, 20, 24}, 1.0},
        {"sagust_138", "", {2, 6, 10, 15, 33, 101, 106, 111}, 1.0},
        {"boardLostCubeEffect", "", {2, 6, 10, 16, 22, 27}, 1.0},
        {"boardHammerCannot", "", {3, 8, 11, 14, 17, 24}, 0.45},
        {"boardRestartButton", "pulse", {1, 5, 12, 20, 30, 39}, 0.8},
    };
    double y = 60;
    for (const Row& r : rows) {
        double x = 40;
        for (int f : r.frames) {
            // Each frame gets a clip of its own, since one clip can show only one frame at a time.
            auto c = clip(r.symbol);
            c->setX(x);
            c->setY(y);
            c->setScaleX(r.scale);
            c->setScaleY(r.scale);
            root->addChild(c);
            // The empty path is settled here because child() would search for an unnamed child.
            auto target = r.path.empty() ? c : child(c, r.path);
            target->gotoAndStop(f);
            // Eight frames at 57 apart end at x 439 and the six wider ones at 75 end at 415, both
            // within the 480 width.
            x += r.symbol == "boardHammerCannot" ? 75 : 57;
        }
        y += 110;
    }
    game.step(1);
}

}  // namespace

// Draws the two symbol sheets first, then the play screens, each block building a new screen,
// changing it, stepping the game and writing it out. The pack and level are optional; a pack
// number other than 1 selects the second pack.
int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "board-art";
    const int packNo = argc > 2 ? std::atoi(argv[2]) : 2;
    const int levelNo = argc > 3 ? std::atoi(argv[3]) : 6;
    std::filesystem::create_directories(out);
    std::shared_ptr<Sprite> root;
    // The factory fills root, which the drawing below uses, and registers the art before any
    // symbol is created.
    GameDriver game([&] {
        board::art::registerBoardArt();
        root = make<Sprite>();
        return root;
    });
    sheet(game, root);
    game.writePng(out / "symbols.png", 2);
    motion(game, root);
    game.writePng(out / "motion.png", 2);

    const levels::lev first;
    const levels::lev_2 second;
    // The casts give both branches one type, so pack refers to the chosen object without a copy.
    // Both packs therefore have to outlive it.
    const levels::LevelPack& pack = packNo == 1 ? static_cast<const levels::LevelPack&>(first)
                                                : static_cast<const levels::LevelPack&>(second);
    const int colour = 1;
    // Clears the root and builds everything again, so nothing hidden, faded or moved for one
    // picture carries over to the next. The board goes into the layer after the layer's own
    // children and the swipe area goes over both.
    auto makeScreen = [&] {
        root->removeChildren();
        auto layer = clip("Symbol34_131");
        root->addChild(layer);
        Board board = buildBoard(pack, levelNo, colour);
        layer->addChild(board.container);
        auto area = clip("swipeArea_165");
        area->gotoAndStop(2);
        root->addChild(area);
        child(layer, "levelGecis")->setVisible(false);
        child(layer, "tutorial")->setVisible(levelNo == 1);
        fillAxis(layer, board.model, colour);
        showArrows(layer, board.model);
        child<TextField>(layer, "hammer_mc.hammertxt.hammernumtxt")->setText("3");
        return std::make_pair(layer, board);
    };
    {
        auto [layer, board] = makeScreen();
        game.step(40);
        game.writePng(out / "play.png", 2);
        // The second picture reuses this screen, with the axis clips put straight at their places
        // instead of being animated there.
        child(layer, "axisView")->setY(685.6);
        child(layer, "axis_mc")->setY(590.15);
        child(layer, "axis_mc.axis_mc")->gotoAndStop(2);
        game.step(1);
        game.writePng(out / "play-axis.png", 2);
    }
    {
        auto [layer, board] = makeScreen();
        auto panel = clip("Symbol132_166");
        root->addChild(panel);
        child(layer, "hammermaske")->setVisible(true);
        // The last cube drawn has no other cube over it, so its changed frame is in full view.
        board.cells.back()->gotoAndStop(3);
        child(panel, "isproper")->gotoAndPlay(2);
        game.step(30);
        game.writePng(out / "play-hammer.png", 2);
    }
    {
        auto [layer, board] = makeScreen();
        auto banner = showBanner(layer);
        // Makes maske transparent, unlike the intro picture below, which leaves the banner's maske
        // as it is.
        child(banner, "maske")->setAlpha(0);
        child<TextField>(banner, "levelTxt")->setText(std::to_string(levelNo));
        board.container->setAlpha(0.15);
        child(layer, "directions.kirmizi")->gotoAndPlay(1);
        child(layer, "refresh_mc.pulse")->gotoAndPlay(1);
        game.step(20);
        game.writePng(out / "play-banner.png", 2);
    }
    {
        auto [layer, board] = makeScreen();
        showBanner(layer);
        board.container->setAlpha(0);
        for (const char* name : {"refresh_mc", "close_mc", "hammer_mc", "undo_mc", "axis_mc"})
            child(layer, name)->setVisible(false);
        child(layer, "directions")->setAlpha(0);
        game.step(1);
        game.writePng(out / "play-intro.png", 2);
    }
    {
        auto [layer, board] = makeScreen();
        // The sample text has a line break, a letter outside ASCII and an ampersand, to show how
        // the field draws them.
        child<TextField>(layer, "isim")->setText("level by\nAy\u015fe & Mert of the Saturday cube club");
        child(layer, "hammer_mc")->setVisible(false);
        child(layer, "directions.yesil")->gotoAndPlay(1);
        auto confetti = [&](int n, double x, double y) {
            auto piece = clip("con" + std::to_string(n));
            piece->setX(x);
            piece->setY(y);
            layer->addChild(piece);
        };
        // Computed, not random, so each run gives the same picture. Since 7 and 13 share no
        // factor, the first 13 pieces use all 13 symbols. Piece 5 is con10 at x 65, y 305.
        for (int i = 0; i < 18; ++i)
            confetti(1 + (i * 7) % 13, 20 + (i * 97) % 440, 40 + (i * 53) % 500);
        auto effect = child(layer, "efektkup");
        // Moved into the board's container because the cube's x and y are measured there. The cube
        // itself is then made transparent, leaving the effect in its place.
        board.container->addChild(effect);
        effect->setX(board.cells[0]->x());
        effect->setY(board.cells[0]->y());
        board.cells[0]->setAlpha(0);
        std::dynamic_pointer_cast<MovieClip>(effect)->gotoAndPlay(2);
        game.step(8);
        game.writePng(out / "play-shared.png", 2);
    }
    // Printed last, so that messages traced while any of the pictures was made are included.
    for (const std::string& line : game.traces()) std::printf("trace: %s\n", line.c_str());
    std::printf("PNGs written to %s\n", out.c_str());
    return 0;
}
