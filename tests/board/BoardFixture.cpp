/*
 * Runs the game headless for the board tests and plays it through touches. SetUp starts a driver
 * on an emptied folder and passes the menu; the openers then place the progress, send the root to
 * frame 4 and step until the board takes input. From there, swipes and taps go through the driver,
 * while the readers look at the board, its layer, the save file and the traces. The helpers share
 * `driver` and `root`, so they work only between SetUp and TearDown.
 */
#include "BoardFixture.h"

#include "app/GameRoot.h"

#include "shell/SavedState.h"
#include "shell/Shell.h"
#include "tools/replay/ReplaySession.h"

#include <fstream>
#include <map>
#include <unistd.h>

namespace board::testing {

// Parsed once, on the first call; the static map keeps the returned reference valid. Levels count
// from 1, so level 3 reads index 2. An unknown pack or level throws from at().
const std::vector<std::string>& storedSolution(int pack, int level) {
    static const auto solutions = [] {
        const char* source = std::getenv("GAME_SOURCE_DIR");
        std::ifstream in(std::string(source ? source : ".") + "/tests/data/levels.json");
        const auto data = nlohmann::json::parse(in);
        std::map<int, std::vector<std::vector<std::string>>> all;
        all[1] = data["lev"]["solutions"].get<std::vector<std::vector<std::string>>>();
        all[2] = data["lev_2"]["solutions"].get<std::vector<std::vector<std::string>>>();
        return all;
    }();
    return solutions.at(pack).at(size_t(level - 1));
}

// The first sign sets x and the second y, which grows downwards: "+-" runs from (240, 380) to
// (270, 360).
SwipePath swipePath(const std::string& direction) {
    const platform::Point centre{240, 380};
    const double dx = direction[0] == '+' ? 30 : -30;
    const double dy = direction[1] == '+' ? 20 : -20;
    return {centre, {centre.x + dx, centre.y + dy}};
}

void BoardTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name keep tests running side by side out of each other's saves.
    folder = std::filesystem::temp_directory_path() /
             ("board_test_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" +
              info->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    driver = std::make_unique<platform::GameDriver>(makeGameRoot, folder);
    root = driver->rootAs<shell::MainTimeline>();
    ASSERT_TRUE(root);
    // The menu comes first, as in the game (it sets up the rate prompt).
    ASSERT_TRUE(replay::Session(*driver).reachMenu());
    // The rate prompt's dialog would cover the board after the first level end.
    root->saved.savedFile->data()["rated"] = true;
}

void BoardTest::TearDown() {
    root.reset();
    driver.reset();
    std::filesystem::remove_all(folder);
}

void BoardTest::openLevel(int pack, int level, int lastt, int fromWhere) {
    // A `lastt` of 0 stands for the level itself: openLevel(1, 5) places 1, 5, 5.
    root->progress.placeAt(pack, level, lastt ? lastt : level);
    root->screens.fromWhere = fromWhere;
    root->gotoAndStop(4);
    ASSERT_TRUE(waitUntilPlayable()) << "the first intro did not end";
}

void BoardTest::openBoard(std::vector<int> normal, int start, std::vector<int> special,
                          int packSize) {
    // The four lists run parallel, one entry per level. Level 2 is the one opened, so `packSize`
    // must be at least 2.
    auto pack = std::make_shared<levels::LevelPack>();
    for (int i = 0; i < packSize; ++i) {
        pack->levels.push_back(normal);
        pack->levels_2.push_back(special);
        pack->startPoints.push_back({240, 300});
        pack->cubePos.push_back(start);
    }
    root->progress.placeAt(1, 2, 2, pack);
    root->screens.fromWhere = 4;
    root->gotoAndStop(4);
    ASSERT_TRUE(waitUntilPlayable()) << "the first intro did not end";
}

bool BoardTest::waitUntilPlayable(int maxFrames) {
    // The board is tested first because the later conditions dereference it.
    return driver->stepUntil(
        [&] {
            // Playable, and the controls have begun to show: a player taps what is seen.
            return root->board && !root->board->oyunhazir() && !root->board->loadagirdi() &&
                   !root->board->passnew() && layer().close_mc->alpha() > 0;
        },
        maxFrames);
}

void BoardTest::swipe(const std::string& direction) {
    const SwipePath p = swipePath(direction);
    driver->swipe(p.from, p.to);
}

void BoardTest::move(const std::string& direction) {
    swipe(direction);
    steps(40);
}

void BoardTest::closeScreen() {
    press(layer().close_mc);
    ASSERT_TRUE(driver->stepUntil([&] { return root->currentFrame() != 4; }, 100));
    if (root->currentFrame() == 2)
        ASSERT_TRUE(replay::Session(*driver).reachMenu());
    else
        steps(120);  // the level select slides in
}

void BoardTest::tapAt(double x, double y) { driver->tap({x, y}); }

// Taps the control's own origin, mapped to the stage, so it follows parents that have moved.
void BoardTest::press(const platform::DisplayObjectPtr& control) {
    const platform::Point p = control->localToGlobal({0, 0});
    driver->tap(p);
}

platform::MovieClipPtr BoardTest::arrow(const std::string& name) {
    return childClip(layer().directions, name);
}

// Null when no child has that name or it is not a movie clip.
platform::MovieClipPtr BoardTest::cell(const std::string& code) {
    return std::dynamic_pointer_cast<platform::MovieClip>(
        s().kupContainer->getChildByName("kup_" + code));
}

std::vector<std::string> BoardTest::shownArrows() {
    std::vector<std::string> shown;
    for (const char* name : {"solust", "sagalt", "solalt", "sagust"}) {
        auto a = arrow(name);
        // An arrow is shown while it plays from frame 2 up to its hiding frames.
        if (a->currentFrame() != 1 && a->currentFrame() < 101) shown.push_back(name);
    }
    return shown;
}

nlohmann::json BoardTest::savedOnDisk() const {
    std::ifstream in(folder / (std::string(shell::saved::kStoreName) + ".json"));
    // With exceptions off, a missing or malformed file gives a discarded value instead of
    // throwing.
    return nlohmann::json::parse(in, nullptr, false);
}

std::vector<std::string> BoardTest::errorTraces() const {
    std::vector<std::string> errors;
    // "rror" matches both "Error" and "error".
    for (const auto& line : driver->traces())
        if (line.find("rror") != std::string::npos) errors.push_back(line);
    return errors;
}

}  // namespace board::testing
