// Mount points named in the system's table of drives, told apart when no drive is mounted on them.
#include "platform/RunContext.h"
#include "platform/store/MountPoints.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

TEST(MountPoints, AFolderAwaitsItsDriveOnlyWhenTheTableNamesItAndNothingIsMountedThere) {
    RunContext run;
    std::string pattern = (fs::temp_directory_path() / "mount-points-XXXXXX").string();
    const fs::path root = ::mkdtemp(pattern.data());
    fs::create_directories(root / "usb");
    fs::create_directories(root / "my drive");
    fs::create_directories(root / "plain");
    const fs::path table = root / "fstab";
    std::ofstream(table) << "# <file system> <mount point> <type> <options> <dump> <pass>\n"
                         << "UUID=1234 " << (root / "usb").string() << "/ ext4 noauto 0 2\n"
                         << "LABEL=two " << root.string() << "/my\\040drive vfat user 0 0\n"
                         << "#/dev/sdz1 " << (root / "plain").string() << " ext4 noauto 0 2\n"
                         << "proc /proc proc defaults 0 0\n";
    setMountTable(table);
    const struct {
        fs::path folder;
        bool awaits;
    } cases[] = {
        {root / "usb", true},
        {root / "my drive", true},        // a space written as the table writes it
        {root / "plain", false},          // named only in a comment
        {root / "usb/inner", false},      // not the mount point itself
        {"/proc", false},                 // its file system is mounted there
    };
    for (const auto& c : cases) EXPECT_EQ(awaitsItsDrive(c.folder), c.awaits) << c.folder;
    fs::remove_all(root);
}
