// A run's hold on its data folder: one copy of the game per folder, leftovers of cut-off writes
// removed, and notices in the game when progress cannot be saved or read.
#include "tests/app/PlaceholderRoot.h"
#include "app/GameRoot.h"
#include "platform/Platform.h"
#include "platform/backend/Services.h"
#include "platform/testing/GameDriver.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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

namespace {

namespace fs = std::filesystem;

// The texts of a notice on the stage, one a line, as read (without the marks of the places a
// line may break); empty when it is not shown.
std::string noticeText(Stage& stage, const std::string& name) {
    auto notice = stage.child<Sprite>(name);
    if (!notice) return {};
    std::string text;
    for (const auto& item : notice->child<Sprite>("card")->graphics().items())
        if (item.isText) text += item.text.text + "\n";
    const std::string zeroWidthSpace = "\u200B";
    for (size_t at; (at = text.find(zeroWidthSpace)) != std::string::npos;)
        text.erase(at, zeroWidthSpace.size());
    return text;
}

void closeNotice(Stage& stage, const std::string& name) {
    closeOverlay(stage.child<Sprite>(name));
}

}  // namespace

// A file cannot take the record's place while a folder stands there, so every write fails.
TEST(DataFolder, AFailedSaveIsToldOncePerRunOfFailuresAndTriedAgainOnEachChange) {
    const auto folder = freshFolder("failing");
    {
        GameDriver game(makePlaceholder, folder);
        auto store = SharedObject::getLocal("vantu_local_data");
        const fs::path file = store->filePath();
        auto flushWith = [&](int level) {
            store->data()["lastLevel"] = level;
            const FlushStatus status = store->flush();
            game.step();
            return status;
        };
        auto told = [&] { return !noticeText(game.stage(), "saveNoticeOverlay").empty(); };

        EXPECT_EQ(flushWith(2), FlushStatus::Flushed);
        EXPECT_FALSE(told());

        fs::remove(file);
        fs::create_directory(file);
        EXPECT_EQ(flushWith(3), FlushStatus::Failed);
        ASSERT_TRUE(told()) << "a failed save is told in the game";
        const std::string text = noticeText(game.stage(), "saveNoticeOverlay");
        EXPECT_NE(text.find("Progress not saved"), std::string::npos) << text;
        EXPECT_NE(text.find(folder.string()), std::string::npos) << text;
        EXPECT_NE(text.find("is a directory"), std::string::npos) << text;
        game.writeLookPng("save_failed_notice");
        closeNotice(game.stage(), "saveNoticeOverlay");

        EXPECT_EQ(flushWith(4), FlushStatus::Failed);
        EXPECT_FALSE(told()) << "the same run of failures is told once";

        fs::remove(file);
        EXPECT_EQ(flushWith(5), FlushStatus::Flushed);
        EXPECT_FALSE(told());
        std::ifstream in(file);
        EXPECT_EQ(nlohmann::json::parse(in, nullptr, false).value("lastLevel", 0), 5)
            << "a later write saves what the failed ones did not";

        fs::remove(file);
        fs::create_directory(file);
        EXPECT_EQ(flushWith(6), FlushStatus::Failed);
        EXPECT_TRUE(told()) << "a new run of failures is told again";
        fs::remove(file);
    }
    fs::remove_all(folder);
}

TEST(DataFolder, AnUnreadableSaveIsToldOnceAtStartWithTheNameItWasKeptAs) {
    const auto folder = freshFolder("unreadable");
    std::ofstream(folder / "vantu_local_data.json") << "{\"lastLevel\": 12,";
    {
        GameDriver game(makeGameRoot, folder);
        game.step();
        fs::path keptAs;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().rfind("vantu_local_data.json.corrupt-", 0) == 0)
                keptAs = entry.path();
        ASSERT_FALSE(keptAs.empty()) << "the unreadable file was not kept aside";
        const std::string text = noticeText(game.stage(), "unreadableSaveOverlay");
        EXPECT_NE(text.find("could not be read"), std::string::npos) << text;
        EXPECT_NE(text.find(keptAs.filename().string()), std::string::npos) << text;
        game.writeLookPng("unreadable_save_notice");
        closeNotice(game.stage(), "unreadableSaveOverlay");
        game.step(200);
        EXPECT_TRUE(noticeText(game.stage(), "unreadableSaveOverlay").empty()) << "told once";
    }
    {
        GameDriver again(makeGameRoot, folder);
        again.step();
        EXPECT_TRUE(noticeText(again.stage(), "unreadableSaveOverlay").empty())
            << "the fresh record of the first run reads well";
    }
    fs::remove_all(folder);
}

TEST(DataFolder, LeftoversOfCutOffCardSavesAreRemovedFromTheGalleryAtStart) {
    const auto folder = freshFolder("gallery-leftovers");
    const auto gallery = folder / "pictures";
    fs::create_directories(gallery);
    for (const char* name : {".level-20240101-120000.tmp-a1B2c3", "level-20240101-120000.png",
                             "holiday.tmp-1"})
        std::ofstream(gallery / name) << "x";
    {
        Runtime runtime;
        ASSERT_TRUE(useDataFolders({folder, gallery}));
    }
    EXPECT_FALSE(fs::exists(gallery / ".level-20240101-120000.tmp-a1B2c3"));
    EXPECT_TRUE(fs::exists(gallery / "level-20240101-120000.png"));
    EXPECT_TRUE(fs::exists(gallery / "holiday.tmp-1")) << "not one of ours";
    fs::remove_all(folder);
}
