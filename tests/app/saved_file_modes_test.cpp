// Every file the game saves keeps the mode and group the player gave it, in the data folder or
// through a link to a shared folder.
#include "tests/app/PlaceholderRoot.h"
#include "platform/Platform.h"
#include "platform/services/JsonFile.h"
#include "platform/testing/GameDriver.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

constexpr gid_t kSharedGroup = 4331;

DisplayObjectPtr makePlaceholder() { return make<app::PlaceholderRoot>(); }

struct stat statOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st;
}

}  // namespace

// A record a group shares (0664 in a setgid folder), a side file kept private, one read by
// everyone: after the game writes them each is as the player left it but for its bytes.
TEST(SavedFileModes, EverySavedFileKeepsItsModeAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "the files' group is set by root";
    const struct {
        const char* name;
        mode_t mode;
    } files[] = {
        {"vantu_local_data.json", 0664},
        {"rate_prompt.json", 0640},
        {"leaderboards.json", 0604},
    };
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "through links to a shared folder" : "in the data folder");
        const fs::path root =
            fs::temp_directory_path() / ("cubegame-modes-" + std::to_string(::getpid()));
        fs::remove_all(root);
        const fs::path data = root / "data", shared = linked ? root / "shared" : data;
        fs::create_directories(data / "gallery");
        fs::create_directories(shared);
        ASSERT_EQ(::chown(shared.c_str(), 0, kSharedGroup), 0);
        ASSERT_EQ(::chmod(shared.c_str(), 02775), 0);
        for (const auto& f : files) {
            const fs::path file = shared / f.name;
            std::ofstream(file) << "{}";
            ASSERT_EQ(::chown(file.c_str(), 0, kSharedGroup), 0);
            ASSERT_EQ(::chmod(file.c_str(), f.mode), 0);
            if (linked) fs::create_symlink(file, data / f.name);
        }
        {
            GameDriver game(makePlaceholder, data);
            auto record = SharedObject::getLocal("vantu_local_data");
            record->data()["lastLevel"] = 51;
            EXPECT_EQ(record->flush(), FlushStatus::Flushed) << record->lastError();
            EXPECT_TRUE(writeJsonFile(serviceFile("rate_prompt.json"), {{"launches", 2}}));
            EXPECT_TRUE(writeJsonFile(serviceFile("leaderboards.json"),
                                      {{"vantuleaderboard", {{"best", 51}}}}));
        }
        for (const auto& f : files) {
            SCOPED_TRACE(f.name);
            const struct stat after = statOf(shared / f.name);
            EXPECT_EQ(after.st_mode & 07777, f.mode) << std::oct << after.st_mode;
            EXPECT_EQ(after.st_gid, kSharedGroup);
            EXPECT_NE(nlohmann::json::parse(std::ifstream(shared / f.name), nullptr, false),
                      nlohmann::json::object())
                << "written";
            EXPECT_EQ(fs::is_symlink(data / f.name), linked);
        }
        fs::remove_all(root);
    }
}
