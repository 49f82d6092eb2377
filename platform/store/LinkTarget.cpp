#include "platform/store/LinkTarget.h"

#include "platform/store/MountPoints.h"
#include "platform/store/WriteReason.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

// The system's own bound on the links of one path.
constexpr int kMostLinks = 40;

// Why the link's file cannot be opened, in a player's words; empty for a file that is not there
// yet in a folder that is, where a file written through the link starts. A mount point standing
// empty is no such folder: its drive is not mounted.
std::string reachReason(int code, const LinkTarget& at) {
    if (at.loopsBack) return "a loop of links";
    switch (code) {
    case ENOENT: {
        struct stat st {};
        const bool folderThere =
            ::fstatat(at.folder.fd(), at.folder.name().c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode);
        if (!folderThere) return "folder missing";
        return awaitsItsDrive(shownPath(at).parent_path()) ? "drive not mounted" : "";
    }
    case EISDIR:
    case EINVAL: return "not a file";
    case ELOOP: return "too many links";
    default: return writeReason(code);
    }
}

// Whether the link at `place` is the first one of the chain again (by its identity, however it
// is named); the first, at `followed` 0, is noted in `first`.
bool comesBack(const FilePlace& place, struct stat& first, int followed) {
    struct stat st {};
    if (::fstatat(place.folderFd, place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (followed == 0) {
        first = st;
        return false;
    }
    return st.st_dev == first.st_dev && st.st_ino == first.st_ino;
}

}  // namespace

LinkTarget followLinks(const fs::path& file) {
    LinkTarget at{placeOfFolder(file.parent_path()), file.filename().string(), file};
    char text[PATH_MAX];
    struct stat first {};
    for (int followed = 0;; ++followed) {
        const FilePlace place = at.folder.file(at.name);
        const ssize_t n = ::readlinkat(place.folderFd, place.name.c_str(), text, sizeof text);
        if (n < 0) {
            // No link (EINVAL), or no file of that name yet (ENOENT): the name is the file's.
            if (at.linked && errno != EINVAL && errno != ENOENT) at.code = errno;
            return at;
        }
        at.linked = true;
        if (comesBack(place, first, followed)) {
            at.code = ELOOP;
            at.loopsBack = true;
            at.path = file;
            return at;
        }
        if (followed == kMostLinks || std::size_t(n) == sizeof text) {
            at.code = followed == kMostLinks ? ELOOP : ENAMETOOLONG;
            return at;
        }
        const fs::path to(std::string(text, std::size_t(n)));
        const fs::path name = to.filename();
        if (name.empty() || name == "." || name == "..") {
            at.code = EISDIR;
            return at;
        }
        if (to.is_absolute()) {
            at.folder = placeOfFolder(to.parent_path());
            at.path = to;
        } else {
            // From the folder the link is in.
            if (to.has_parent_path()) {
                at.folder.path /= to.parent_path();
                if (at.folder.base) at.folder.within /= to.parent_path();
            }
            at.path = at.path.parent_path() / to;
        }
        at.name = name.string();
    }
}

fs::path shownPath(const LinkTarget& at) {
    if (!at.linked) return at.path;
    std::error_code ec;
    fs::path shown = fs::weakly_canonical(at.path, ec);
    return ec ? at.path.lexically_normal() : shown;
}

std::optional<OutOfReach> linkOutOfReach(const fs::path& file) {
    const LinkTarget at = followLinks(file);
    if (!at.linked) return {};
    int code = at.code;
    if (!code) {
        const FilePlace place = at.folder.file(at.name);
        const int fd = ::openat(place.folderFd, place.name.c_str(),
                                O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0)
            code = errno;
        else if (!S_ISREG(st.st_mode))
            code = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        if (fd >= 0) ::close(fd);
        if (!code) return {};
    }
    std::string reason = reachReason(code, at);
    if (reason.empty()) return {};
    return OutOfReach{at.loopsBack ? file : shownPath(at), std::move(reason)};
}

std::optional<fs::path> linkToNewFile(const fs::path& file) {
    const LinkTarget at = followLinks(file);
    if (!at.linked || at.code) return {};
    const FilePlace place = at.folder.file(at.name);
    struct stat st {};
    if (::fstatat(place.folderFd, place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 ||
        errno != ENOENT || !reachReason(ENOENT, at).empty())
        return {};
    return shownPath(at);
}

}  // namespace platform
