// Writes PNGs (scale 2) of the play screen at the moments worth looking at:
//   board_screens [output folder]
// intro, a slide half way, a sinking column, a special cube turning normal, a stuck board, the
// win with confetti, the axis view beside the tallest level, the hammer panel aiming at a cube
// and the board after the blow.
#include "app/GameRoot.h"
#include "game/BoardState.h"
#include "shell/MainTimeline.h"
#include "tools/replay/ReplaySession.h"

#include <cstdio>
#include <filesystem>

namespace {

// Moves that solve a small board, found by trying every way (empty when there is none).
std::vector<std::string> solve(const levels::BoardModel& board) {
    if (board.solved()) return {};
    for (levels::Direction d : levels::kDirections) {
        levels::BoardModel next = board;
        if (next.move(d).kind == levels::MoveKind::Blocked) continue;
        auto rest = solve(next);
        if (next.solved() || !rest.empty()) {
            rest.insert(rest.begin(), std::string(levels::toString(d)));
            return rest;
        }
    }
    return {};
}

// A few moves from the start that leave the board stuck with cubes to spare.
std::vector<std::string> movesToStuck(levels::BoardModel board, int depth) {
    if (!board.canMove())
        return board.cubeCount() > 1 ? std::vector<std::string>{} : std::vector<std::string>{"x"};
    if (depth == 0) return {"x"};
    for (levels::Direction d : levels::kDirections) {
        levels::BoardModel next = board;
        if (next.move(d).kind == levels::MoveKind::Blocked) continue;
        auto rest = movesToStuck(next, depth - 1);
        if (rest.empty() || rest.front() != "x") {
            rest.insert(rest.begin(), std::string(levels::toString(d)));
            return rest;
        }
    }
    return {"x"};
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "board_screens";
    std::filesystem::create_directories(out);
    platform::GameDriver driver(makeGameRoot);
    auto root = driver.rootAs<shell::MainTimeline>();
    replay::Session session(driver);
    int missing = 0;
    auto png = [&](const char* name) {
        if (driver.writePng(out / name, 2)) return;
        std::fprintf(stderr, "cannot write %s\n", name);
        ++missing;
    };
    auto swipe = [&](const std::string& d) {
        const double dx = d[0] == '+' ? 30 : -30, dy = d[1] == '+' ? 20 : -20;
        driver.swipe({240, 380}, {240 + dx, 380 + dy});
    };
    if (!session.reachMenu()) return 1;

    // Intro of pack 2 level 3, with the banner showing its number.
    root->saved.savedFile->data()["rated"] = true;
    root->progress.placeAt(2, 3, 3);
    root->gotoAndStop(4);
    driver.step(75);
    png("intro.png");
    driver.stepUntil([&] { return !root->board->loadagirdi(); });
    driver.step(40);
    png("level.png");

    // A slide half way, then the sinking column it left.
    const auto& second = *root->progress.pack2();
    const auto moves = solve(*levels::BoardModel::fromLevel(second.levels[2], second.levels_2[2],
                                                           second.cubePos[2]));
    if (moves.empty()) {
        std::fprintf(stderr, "level 3 of pack 2 has no solution\n");
        return 1;
    }
    swipe(moves[0]);
    driver.step(4);
    png("mid-slide.png");
    driver.step(40);
    size_t i = 1;
    for (; i < moves.size(); ++i) {
        const size_t specials = root->board->kalanKutular_2().size();
        const size_t cubes = root->board->kalanKutular().size();
        swipe(moves[i]);
        if (root->board->kalanKutular_2().size() < specials) {
            driver.step(30);
            png("special-turns-normal.png");
        } else if (root->board->kalanKutular().size() < cubes &&
                   !std::filesystem::exists(out / "sinking.png")) {
            driver.step(6);
            png("sinking.png");
        }
        driver.step(40);
    }
    driver.step(40);
    png("win.png");

    // A stuck board: the next level played into a dead end.
    driver.stepUntil([&] { return root->progress.curr() == 4 && !root->board->passnew(); }, 600);
    const auto& pack = *root->progress.selectedPack();
    auto model = *levels::BoardModel::fromLevel(pack.levels[3], pack.levels_2[3], pack.cubePos[3]);
    for (const std::string& m : movesToStuck(model, 12)) session.play(m);
    driver.step(30);
    png("stuck.png");

    // The tallest level of the first pack, with the axis view open.
    root->gotoAndStop(3);
    driver.stepUntil([&] {
        auto next = driver.find("levelView.nextLevel");
        return next && next->hasEventListener(platform::TouchEvent::TOUCH_BEGIN);
    });
    const auto& first = *root->progress.pack();
    size_t tallest = 0;
    int height = 0;
    for (size_t n = 0; n < first.size(); ++n)
        for (const auto* list : {&first.levels[n], &first.levels_2[n]})
            for (int code : *list)
                if (code % 10 > height) height = code % 10, tallest = n;
    root->progress.placeAt(1, int(tallest) + 1, int(tallest) + 1);
    root->gotoAndStop(4);
    driver.stepUntil([&] { return !root->board->oyunhazir() && !root->board->loadagirdi(); }, 600);
    driver.step(40);
    auto layer = std::static_pointer_cast<platform::DisplayObjectContainer>(root->clips.levelPlay);
    auto tapOn = [&](const char* path) {
        driver.tap(driver.require(path)->localToGlobal({0, 0}));
    };
    tapOn("levelPlay.axis_mc");
    driver.step(130);
    png("axis-view.png");
    tapOn("levelPlay.axis_mc");
    driver.step(130);

    // The hammer aimed at the cube nearest the master cube's support.
    const game::BoardState& st = *root->board;
    const game::Konum m = st.masterKonum();
    game::Konum aim = m;
    int best = 99;
    for (const std::string& code : st.kalanKutular()) {
        const game::Konum c{code[0] - '0', code[1] - '0', code[2] - '0'};
        const int d = std::abs(c[0] - m[0]) + std::abs(c[1] - m[1]) + std::abs(c[2] - m[2]);
        if (d > 0 && d < best) best = d, aim = c;
    }
    tapOn("levelPlay.hammer_mc");
    driver.step(20);
    png("hammer-tutorial.png");  // the first opening explains the panel
    tapOn("hammerSwipe.notOK");
    tapOn("levelPlay.hammer_mc");
    driver.step(2);
    auto cursor = [&](double dx, double dy, int times) {
        for (int n = 0; n < times; ++n) driver.swipe({240, 400}, {240 + dx, 400 + dy});
    };
    cursor(aim[0] > m[0] ? 30 : -30, aim[0] > m[0] ? 17 : -17, std::abs(aim[0] - m[0]));
    cursor(aim[1] > m[1] ? -30 : 30, aim[1] > m[1] ? 17 : -17, std::abs(aim[1] - m[1]));
    cursor(0, aim[2] > m[2] ? -30 : 30, std::abs(aim[2] - m[2]));
    driver.step(20);
    png("hammer-panel.png");
    tapOn("hammerSwipe.OK");
    driver.step(45);
    png("after-blow.png");
    for (const auto& line : driver.traces()) std::fprintf(stderr, "%s\n", line.c_str());
    return missing ? 1 : 0;
}
