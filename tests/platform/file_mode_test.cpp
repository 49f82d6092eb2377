// A file the game writes over keeps the mode and group its owner gave it, from the instant the
// new bytes take its name; one its writer may not write is left as it is.
#include "platform/RunContext.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/KeepAside.h"
#include "platform/store/TemporaryFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Groups of the tests' files; any number will do for a process that may set any group.
constexpr gid_t kFileGroup = 4321;
constexpr gid_t kFolderGroup = 4322;
constexpr uid_t kNobody = 65534;

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

struct stat statOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st;
}

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The game's temporary files in the folder.
std::vector<fs::path> temporaryFilesIn(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (isTemporaryName(entry.path().filename().string())) found.push_back(entry.path());
    return found;
}

class FileMode : public ::testing::Test {
protected:
    RunContext run;
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "file-mode-test-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        ::chmod(root.c_str(), 0755);
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

// Runs `scenario` in a child process of the nobody user with the given groups besides its own;
// returns its exit code (77: the user could not be taken).
int runAsNobody(const std::vector<gid_t>& groups, const std::function<int()>& scenario) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<gid_t> all = groups;
        all.push_back(kNobody);
        if (::setgroups(all.size(), all.data()) != 0 || ::setgid(kNobody) != 0 ||
            ::setuid(kNobody) != 0)
            ::_exit(77);
        ::_exit(scenario());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

// The record a group shares, a side file made private, a file reached through a link: each keeps
// its mode and group, on the temporary file already before it takes the name; a file the game
// makes new is its owner's alone.
TEST_F(FileMode, AFileWrittenOverKeepsItsModeAndGroupAtEveryInstant) {
    if (::geteuid() != 0) GTEST_SKIP() << "the files' groups are set by root";
    const struct {
        const char* what;
        mode_t mode;       // 0: no file before the write
        bool linked;       // the name is a link to drive/file.json
        bool groupFolder;  // the file's folder is a shared one (setgid, group-writable)
    } cases[] = {
        {"a record shared in a group folder", 0664, false, true},
        {"a file shared through a link", 0664, true, true},
        {"a private file", 0640, false, false},
        {"a file read by everyone, through a link", 0644, true, false},
        {"a file made read-only, by a writer who may write it", 0444, false, false},
        {"a file made new", 0, false, false},
        {"a file made new through a link", 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path data = root / "data", drive = root / "drive";
        fs::create_directories(data);
        fs::create_directories(drive);
        const fs::path name = data / "file.json";
        const fs::path file = c.linked ? drive / "file.json" : name;
        if (c.groupFolder) {
            ASSERT_EQ(::chown(file.parent_path().c_str(), 0, kFolderGroup), 0);
            ASSERT_EQ(::chmod(file.parent_path().c_str(), 02775), 0);
        }
        if (c.linked) fs::create_symlink("../drive/file.json", name);
        if (c.mode) {
            writeText(file, "{\"lvl\": 1}");
            ASSERT_EQ(::chown(file.c_str(), 0, kFileGroup), 0);
            ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        }
        const mode_t mode = c.mode ? c.mode : 0600 & ~currentUmask();
        const gid_t group = c.mode ? kFileGroup : c.groupFolder ? kFolderGroup : ::getegid();
        std::vector<struct stat> beforeRename;
        const FileResult written = writeFileAtomically(name, "{\"lvl\": 2}", [&] {
            for (const fs::path& temporary : temporaryFilesIn(file.parent_path()))
                beforeRename.push_back(statOf(temporary));
        });
        ASSERT_TRUE(written.ok()) << written.error;
        ASSERT_EQ(beforeRename.size(), 1u);
        EXPECT_EQ(beforeRename[0].st_mode & 07777, mode) << std::oct << beforeRename[0].st_mode;
        EXPECT_EQ(beforeRename[0].st_gid, group);
        const struct stat after = statOf(file);
        EXPECT_EQ(after.st_mode & 07777, mode) << std::oct << after.st_mode;
        EXPECT_EQ(after.st_gid, group);
        EXPECT_EQ(readText(file), "{\"lvl\": 2}");
        EXPECT_EQ(fs::is_symlink(name), c.linked);
        fs::remove_all(data);
        fs::remove_all(drive);
    }
}

// A writer who may not set the file's group (not one of theirs): the file is written with its
// mode, in the group of its shared folder; one who may, keeps the file's group. A file made
// read-only for its writer is left whole, and the write fails for want of permission.
TEST_F(FileMode, AWriterKeepsWhatItMayAndLeavesAFileItMayNotWrite) {
    if (::geteuid() != 0) GTEST_SKIP() << "a second user is taken by root";
    const struct {
        const char* what;
        mode_t mode;
        bool memberOfFilesGroup;
        bool written;
        gid_t group;  // after the write
    } cases[] = {
        {"the file's group is the writer's", 0664, true, true, kFileGroup},
        {"the file's group is not the writer's", 0664, false, true, kFolderGroup},
        {"made read-only by its owner", 0444, true, false, kFileGroup},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = root / "shared";
        fs::create_directories(folder);
        ASSERT_EQ(::chown(folder.c_str(), 0, kFolderGroup), 0);
        ASSERT_EQ(::chmod(folder.c_str(), 02777), 0);
        const fs::path file = folder / "file.json";
        writeText(file, "{\"lvl\": 1}");
        ASSERT_EQ(::chown(file.c_str(), kNobody, kFileGroup), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        std::vector<gid_t> groups;
        if (c.memberOfFilesGroup) groups.push_back(kFileGroup);
        const int outcome = runAsNobody(groups, [&] {
            const FileResult written = writeFileAtomically(file, "{\"lvl\": 2}");
            if (written.ok()) return 0;
            return written.code == EACCES ? 1 : 2;
        });
        ASSERT_NE(outcome, 77) << "no second user here";
        EXPECT_EQ(outcome, c.written ? 0 : 1);
        const struct stat after = statOf(file);
        EXPECT_EQ(after.st_mode & 07777, c.mode) << std::oct << after.st_mode;
        EXPECT_EQ(after.st_gid, c.group);
        EXPECT_EQ(readText(file), c.written ? "{\"lvl\": 2}" : "{\"lvl\": 1}");
        EXPECT_TRUE(temporaryFilesIn(folder).empty());
        fs::remove_all(folder);
    }
}

// Where the file system refuses a second name, the copy kept aside has the file's mode and group
// as well as its bytes.
TEST_F(FileMode, ACopyKeptAsideHasTheFilesModeAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "the file's group is set by root";
    const fs::path file = root / "save.json";
    writeText(file, "{\"lvl\": 1");
    ASSERT_EQ(::chown(file.c_str(), 0, kFileGroup), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
    const FileResult kept = keepAside(file, "corrupt", [](int, const char*, int, const char*, int) {
        errno = EXDEV;
        return -1;
    });
    ASSERT_TRUE(kept.ok()) << kept.error;
    const struct stat copy = statOf(kept.path);
    EXPECT_EQ(copy.st_mode & 07777, 0664u) << std::oct << copy.st_mode;
    EXPECT_EQ(copy.st_gid, kFileGroup);
    EXPECT_EQ(readText(kept.path), "{\"lvl\": 1");
}
