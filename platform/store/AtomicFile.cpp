#include "platform/store/AtomicFile.h"

#include "platform/store/HeldFolder.h"
#include "platform/store/TemporaryFile.h"
#include "platform/store/WriteAll.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

// A failure of the call that just set errno.
FileResult systemError(const std::string& what, const std::filesystem::path& p) {
    const int code = errno;
    return {what + " " + p.string() + ": " + std::strerror(code), {}, code};
}

void syncFolder(const std::filesystem::path& folder) {
    // Makes the rename itself durable; file systems that cannot sync folders are left as they are.
    if (int held = heldFolderFd(folder); held >= 0) {
        ::fsync(held);
        return;
    }
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

}  // namespace

std::string readSmallFile(const std::filesystem::path& file, std::string& out,
                          std::size_t maxBytes) {
    const FilePlace place = placeOf(file);
    int fd = ::openat(place.folderFd, place.name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return "not a regular file";
    }
    std::string error;
    char buf[1 << 14];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            break;
        }
        if (n == 0) break;
        out.append(buf, std::size_t(n));
        if (out.size() > maxBytes) {
            error = "larger than " + std::to_string(maxBytes) + " bytes";
            break;
        }
    }
    ::close(fd);
    return error;
}

FileResult writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                               const std::function<void()>& beforeRename) {
    const fs::path folder = target.parent_path().empty() ? "." : target.parent_path();
    TemporaryFile made = createTemporaryFile(folder, target.filename().string(), 0600);
    if (made.fd < 0) {
        errno = made.code;
        return systemError("cannot create a file next to", target);
    }
    const int fd = made.fd;
    const std::string temp = made.path.string();
    const FilePlace from = placeOf(made.path), to = placeOf(target);
    FileResult failed;
    if (!writeAll(fd, bytes))
        failed = systemError("cannot write", temp);
    else if (::fsync(fd) != 0)
        failed = systemError("cannot sync", temp);
    if (!failed.ok()) {
        ::unlinkat(from.folderFd, from.name.c_str(), 0);
        ::close(fd);
        return failed;
    }
    if (beforeRename) beforeRename();
    // The file stays locked until it has its place, so no other copy takes it for a leftover.
    if (::renameat(from.folderFd, from.name.c_str(), to.folderFd, to.name.c_str()) != 0) {
        failed = systemError("cannot replace", target);
        ::unlinkat(from.folderFd, from.name.c_str(), 0);
    }
    if (::close(fd) != 0 && failed.ok()) failed = systemError("cannot close", target);
    if (!failed.ok()) return failed;
    syncFolder(folder);
    return {{}, target};
}

int lookUp(const std::filesystem::path& file, bool followLinks) {
    const FilePlace place = placeOf(file);
    struct stat st {};
    const int flags = followLinks ? 0 : AT_SYMLINK_NOFOLLOW;
    return ::fstatat(place.folderFd, place.name.c_str(), &st, flags) == 0 ? 0 : errno;
}

std::error_code makeFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (heldFolderFd(folder) < 0) fs::create_directories(folder, ec);
    return ec;
}

FileResult moveAside(const std::filesystem::path& file, const std::string& why) {
    std::string base = file.string() + "." + why + "-" + timestamp();
    std::filesystem::path aside = base;
    for (int n = 2; n < 1000 && lookUp(aside, false) != ENOENT; ++n)
        aside = base + "-" + std::to_string(n);
    const FilePlace from = placeOf(file), to = placeOf(aside);
    if (::renameat(from.folderFd, from.name.c_str(), to.folderFd, to.name.c_str()) != 0)
        return systemError("cannot move aside", file);
    syncFolder(file.parent_path().empty() ? "." : file.parent_path());
    return {{}, aside};
}

}  // namespace platform
