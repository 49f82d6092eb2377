/*
 * Replaces files by way of a synced temporary file and a rename, and holds the small reads,
 * look-ups and folder making that go with it. Files are reached by a folder descriptor and a name.
 * In writeFileAtomically() the order carries the guarantee: write, sync, rename, then sync the
 * folder. System failures are turned into messages from errno, so errno must hold the right number
 * when systemError() is called.
 */
#include "platform/store/AtomicFile.h"

#include "platform/RunContext.h"
#include "platform/store/HeldFolder.h"
#include "platform/store/LinkTarget.h"
#include "platform/store/TemporaryFile.h"
#include "platform/store/WriteAll.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

// A failure of the call that just set errno.
FileResult systemError(const std::string& what, const std::filesystem::path& p) {
    // Saved first, as building the strings may change errno.
    const int code = errno;
    return {what + " " + p.string() + ": " + std::strerror(code), {}, code};
}

struct AtomicWriteHookRun {
    std::function<int(const fs::path&)> hook;
};

// The error number the run's hook fails a write of `target` with, or 0.
int hookedFailure(const fs::path& target) {
    RunContext* run = RunContext::current();
    // A write on another thread ignores the hook instead of touching the run's state from there.
    if (!run || !run->onItsThread()) return 0;
    const AtomicWriteHookRun* state = run->peek<AtomicWriteHookRun>();
    return state && state->hook ? state->hook(target) : 0;
}

}  // namespace

void setAtomicWriteHook(std::function<int(const std::filesystem::path& target)> hook) {
    RunContext::require("the atomic write hook").get<AtomicWriteHookRun>().hook = std::move(hook);
}

void syncFolder(const FolderPlace& folder) {
    const int fd = ::openat(folder.fd(), folder.name().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string readSmallFile(const std::filesystem::path& file, std::string& out,
                          std::size_t maxBytes) {
    const FilePlace place = placeOf(file);
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer. The type is then checked on
    // the opened descriptor, so a name that changes meanwhile makes no difference.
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
        // Appends, so text already in out counts towards the limit. With a limit of 20000, a first
        // read of 16384 passes and a second full one stops at 32768; out keeps what was read.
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
    // Through a link, the file it leads to is replaced in its own folder; the link stays.
    const LinkTarget file = followLinks(target);
    if (file.code) {
        errno = file.code;
        return systemError("cannot follow the link", target);
    }
    const FolderPlace& folder = file.folder;
    const FilePlace to = folder.file(file.name);
    // A file replaced keeps the mode and group its owner gave it, and one this process may not
    // write (made read-only) is not replaced; a new file is the player's alone.
    struct stat replaced {};
    // False for a missing name or anything but a regular file; then neither the permission check
    // nor takeModeOf() applies.
    const bool replacing =
        ::fstatat(to.folderFd, to.name.c_str(), &replaced, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(replaced.st_mode);
    // Needed because a rename asks for write permission on the folder, not on the file it
    // replaces.
    if (replacing && ::faccessat(to.folderFd, to.name.c_str(), W_OK, AT_EACCESS) != 0)
        return systemError("cannot write", file.path);
    // Made in the target's own folder, since a rename works only within one file system.
    TemporaryFile made = createTemporaryFile(folder, file.name, 0600);
    if (made.fd < 0) {
        errno = made.code;
        return systemError("cannot create a file next to", file.path);
    }
    const int fd = made.fd;
    const std::string temp = made.path.string();
    const FilePlace from = made.place;
    if (replacing) takeModeOf(fd, replaced);
    FileResult failed;
    // The sync must come before the rename: otherwise a crash could leave the target's name on a
    // file whose bytes never reached the disk.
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
    if (const int code = hookedFailure(target)) {
        errno = code;
        failed = systemError("cannot write", temp);
        ::unlinkat(from.folderFd, from.name.c_str(), 0);
        ::close(fd);
        return failed;
    }
    // The file stays locked until it has its place, so no other copy takes it for a leftover.
    if (::renameat(from.folderFd, from.name.c_str(), to.folderFd, to.name.c_str()) != 0) {
        // Recorded before the unlink, which may change errno.
        failed = systemError("cannot replace", target);
        ::unlinkat(from.folderFd, from.name.c_str(), 0);
    }
    // An earlier failure keeps its own message.
    if (::close(fd) != 0 && failed.ok()) failed = systemError("cannot close", target);
    if (!failed.ok()) return failed;
    syncFolder(folder);
    return {{}, target};
}

// Without followLinks a link whose goal is missing still counts as there; with it the result is
// ENOENT.
int lookUp(const std::filesystem::path& file, bool followLinks) {
    const FilePlace place = placeOf(file);
    struct stat st {};
    const int flags = followLinks ? 0 : AT_SYMLINK_NOFOLLOW;
    return ::fstatat(place.folderFd, place.name.c_str(), &st, flags) == 0 ? 0 : errno;
}

std::error_code makeFolder(const FolderPlace& folder) {
    std::error_code ec;
    if (!folder.base) {
        fs::create_directories(folder.path, ec);
        // The last test keeps an error that is_directory itself reported.
        if (!ec && !fs::is_directory(folder.path, ec) && !ec)
            ec = std::make_error_code(std::errc::not_a_directory);
        return ec;
    }
    fs::path made;
    for (const fs::path& part : folder.within) {
        // For a/b this makes a, then a/b, relative to the held descriptor. A part that already
        // exists is accepted whatever it is; the check after the loop finds out whether the result
        // is a folder.
        made /= part;
        if (::mkdirat(folder.fd(), made.c_str(), 0777) != 0 && errno != EEXIST)
            return {errno, std::system_category()};
    }
    struct stat st {};
    if (::fstatat(folder.fd(), folder.name().c_str(), &st, 0) != 0)
        return {errno, std::system_category()};
    if (!S_ISDIR(st.st_mode)) ec = std::make_error_code(std::errc::not_a_directory);
    return ec;
}

std::error_code makeFolder(const std::filesystem::path& folder) {
    return makeFolder(placeOfFolder(folder));
}

}  // namespace platform
