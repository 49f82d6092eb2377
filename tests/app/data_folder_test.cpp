// A run's hold on its data folder: one copy of the game per folder, leftovers of cut-off writes
// removed, and a notice in the game when progress cannot be saved.
#include "tests/app/PlaceholderRoot.h"
#include "platform/Platform.h"
#include "platform/testing/GameDriver.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

DisplayObjectPtr makePlaceholder() { return make<app::PlaceholderRoot>(); }

std::filesystem::path freshFolder(const std::string& name) {
    auto folder = std::filesystem::temp_directory_path() /
                  ("cubegame-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace

TEST(DataFolder, ASecondCopyOnTheSameFolderIsRefused) {
    const auto folder = freshFolder("locked");
    {
        GameDriver first(makePlaceholder, folder);
        // Another copy of the game holds the folder as long as this descriptor is open.
        int other = ::open((folder / ".cubegame.lock").c_str(), O_RDWR);
        ASSERT_GE(other, 0);
        EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "the first run holds the folder";
        ::close(other);
    }
    int holder = ::open((folder / ".cubegame.lock").c_str(), O_RDWR);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0) << "the run let go of the folder";
    try {
        GameDriver second(makePlaceholder, folder);
        ADD_FAILURE() << "a second copy started on a held folder";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("already running"), std::string::npos) << e.what();
    }
    ::close(holder);
    EXPECT_NO_THROW(GameDriver again(makePlaceholder, folder));
    std::filesystem::remove_all(folder);
}

TEST(DataFolder, LeftoversOfCutOffWritesAreRemovedAtStart) {
    const auto folder = freshFolder("leftovers");
    for (const char* name : {"vantu_local_data.json.tmp-a1B2c3", "rate_prompt.json.tmp-zzzzzz",
                             "notes.tmp-1", "vantu_local_data.json"})
        std::ofstream(folder / name) << "{}";
    { GameDriver game(makePlaceholder, folder); }
    EXPECT_FALSE(std::filesystem::exists(folder / "vantu_local_data.json.tmp-a1B2c3"));
    EXPECT_FALSE(std::filesystem::exists(folder / "rate_prompt.json.tmp-zzzzzz"));
    EXPECT_TRUE(std::filesystem::exists(folder / "notes.tmp-1")) << "not one of ours";
    EXPECT_TRUE(std::filesystem::exists(folder / "vantu_local_data.json"));
    std::filesystem::remove_all(folder);
}

// Runs in a child without the right to write the folder (root writes anywhere).
TEST(DataFolder, AFolderThatCannotBeWrittenIsPlayedWithANotice) {
    const auto folder = freshFolder("readonly");
    std::filesystem::create_directories(folder / "gallery");
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_exec |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::group_exec |
                                             std::filesystem::perms::others_read |
                                             std::filesystem::perms::others_exec);
    const auto png = std::filesystem::temp_directory_path() /
                     ("cubegame-notice-" + std::to_string(::getpid()) + ".png");
    pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(76);
        if (::access(folder.c_str(), W_OK) == 0) ::_exit(77);
        try {
            GameDriver game(makePlaceholder, folder);
            if (game.stage().getChildByName("saveNoticeOverlay")) ::_exit(3);  // never inside
            game.step();
            if (!game.stage().getChildByName("saveNoticeOverlay")) ::_exit(4);
            if (!game.traced("Progress cannot be saved")) ::_exit(5);
            game.writePng(png);
            ::_exit(0);
        } catch (...) {
            ::_exit(6);
        }
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(folder);
    if (auto dir = GameDriver::lookDir())
        std::filesystem::copy_file(png, *dir / "save_notice.png",
                                   std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(png);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77 || WEXITSTATUS(status) == 76)
        GTEST_SKIP() << "cannot take the write right away here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
