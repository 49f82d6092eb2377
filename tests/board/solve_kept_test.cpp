// A solved level is kept on disk from the moment the solve is decided: the game closed or killed
// during the win sequence starts again with the next level unlocked.
#include "BoardFixture.h"
#include "HammerSteps.h"
#include "app/GameRoot.h"
#include "platform/services/GameServices.h"
#include "shell/SavedState.h"
#include "shell/Shell.h"
#include "tools/replay/ReplaySession.h"

#include <fstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace board::testing {
namespace {

struct CloseCase {
    int frames;  // after the winning swipe (60 a second)
    bool kill;   // the process ends at once, without tearing the run down
};
void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << (c.kill ? "killed " : "closed ") << c.frames << " frames after the swipe";
}

class ClosedDuringTheWin : public BoardTest, public ::testing::WithParamInterface<CloseCase> {
protected:
    // Quits the game (ending the run) and starts it again on the same folder, up to the menu.
    void startAgain() {
        root.reset();
        driver.reset();
        driver = std::make_unique<platform::GameDriver>(makeGameRoot, folder);
        root = driver->rootAs<shell::MainTimeline>();
        ASSERT_TRUE(replay::Session(*driver).reachMenu());
    }
};

TEST_P(ClosedDuringTheWin, KeepsTheNextLevelUnlocked) {
    const CloseCase c = GetParam();
    openLevel(1, 1);
    const auto& solution = storedSolution(1, 1);
    for (size_t i = 0; i + 1 < solution.size(); ++i) move(solution[i]);
    if (c.kill) {
        const pid_t child = ::fork();
        if (child == 0) {
            swipe(solution.back());
            steps(c.frames);
            ::_exit(s().passnew() ? 3 : 0);  // killed before the level end ran
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0) << "the level end had run already";
    } else {
        swipe(solution.back());
        steps(c.frames);
        ASSERT_FALSE(s().passnew()) << "the level end had run already";
        ASSERT_EQ(root->progress.curr(), 1) << "the fields move on only at the level end";
    }
    startAgain();
    EXPECT_EQ(root->progress.lastLevel(), 2);
    const auto saved = savedOnDisk();
    EXPECT_EQ(saved.value("lastLevel", 0), 2);
    EXPECT_EQ(saved.value("currentLevel", 0), 2);
    EXPECT_EQ(saved.value("fastStore", nlohmann::json::object()).value("lvl", 0), 2);
    EXPECT_EQ(platform::GameServicesClient::bestScore(game::kLeaderboardId), 3);
}

INSTANTIATE_TEST_SUITE_P(Moments, ClosedDuringTheWin,
                         ::testing::Values(CloseCase{18, false}, CloseCase{42, false},
                                           CloseCase{90, false}, CloseCase{18, true},
                                           CloseCase{42, true}, CloseCase{90, true}));

// A record the game reads is written back at the solve, whatever another tool keeps in it: here
// 32,360 lists of thirty 1e14 (5.2 MB, three times that as the writer writes 1e14).
TEST_F(BoardTest, ASolveIsKeptBesideAnotherToolsLongNumbers) {
    std::string list = "[1e14";
    for (int i = 1; i < 30; ++i) list += ",1e14";
    list += "]";
    std::string record = "{";
    for (int i = 0; i < 32'360; ++i) record += "\"m" + std::to_string(i) + "\":" + list + ",";
    auto kept = savedOnDisk();
    kept["lastLevel"] = 50;
    kept["rated"] = true;
    record += kept.dump().substr(1);
    root.reset();
    driver.reset();
    std::ofstream(folder / (std::string(shell::saved::kStoreName) + ".json")) << record;
    driver = std::make_unique<platform::GameDriver>(makeGameRoot, folder);
    root = driver->rootAs<shell::MainTimeline>();
    ASSERT_TRUE(replay::Session(*driver).reachMenu());
    ASSERT_EQ(root->progress.lastLevel(), 50);
    openLevel(1, 50);
    for (const std::string& d : storedSolution(1, 50)) move(d);
    EXPECT_EQ(savedOnDisk()["lastLevel"], 51) << "the solve is written as it is made";
    EXPECT_FALSE(driver->stage().getChildByName("saveNoticeOverlay")) << "no word of a failed save";
}

ino_t fileId(const std::filesystem::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST_F(BoardTest, TheLevelEndFindsTheSolveWrittenAndWritesNoOtherRecord) {
    openLevel(1, 1);
    for (const std::string& d : storedSolution(1, 1)) move(d);
    const auto file = folder / (std::string(shell::saved::kStoreName) + ".json");
    const auto atWin = savedOnDisk();
    const ino_t written = fileId(file);
    EXPECT_EQ(atWin["lastLevel"], 2);
    ASSERT_TRUE(driver->stepUntil([&] { return s().passnew(); }, 300));
    ASSERT_TRUE(waitUntilPlayable());
    EXPECT_EQ(root->progress.curr(), 2);
    EXPECT_EQ(root->progress.lastt(), 2);
    EXPECT_EQ(root->progress.fastStore()["lvl"].asInt(), 2);
    EXPECT_EQ(savedOnDisk(), atWin);
    EXPECT_EQ(fileId(file), written) << "the level end wrote the record again";
}

TEST_F(HammerTest, ABlowThatWinsKeepsTheNextLevelWhenTheGameIsClosedAtOnce) {
    openBoard({451, 461}, 451, {}, 3);
    openPanel();
    aim("Y");
    confirm();
    steps(18);
    ASSERT_FALSE(s().passnew());
    restartGame();
    EXPECT_EQ(root->progress.lastLevel(), 3);
    EXPECT_EQ(savedOnDisk()["lastLevel"], 3);
}

// A restart tapped while the winning blow's slide runs once took the written unlock back down
// until the win sequence wrote it again.
TEST_F(HammerTest, ARestartDuringTheWinningBlowsSlideTakesNothingBack) {
    openBoard({451, 461}, 451, {}, 3);
    openPanel();
    aim("Y");
    confirm();
    steps(2);
    ASSERT_EQ(savedOnDisk()["lastLevel"], 3);
    press(layer().refresh_mc);
    for (int frame = 0; frame < 60; ++frame) {
        steps(1);
        ASSERT_EQ(savedOnDisk()["lastLevel"], 3) << "frame " << frame;
    }
    restartGame();
    EXPECT_EQ(root->progress.lastLevel(), 3);
}

}  // namespace
}  // namespace board::testing
