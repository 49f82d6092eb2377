#include "platform/store/LinkTarget.h"

#include "platform/store/WriteReason.h"

#include <algorithm>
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

// Why the link's file cannot be opened, in a player's words.
std::string reachReason(int code, const LinkTarget& at) {
    if (at.loopsBack) return "a loop of links";
    switch (code) {
    case ENOENT: {
        struct stat st {};
        const bool folderThere =
            ::fstatat(at.folder.fd(), at.folder.name().c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode);
        return folderThere ? "no file there" : "folder missing";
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

std::vector<fs::path> foldersLinkedFrom(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code ec;
    const fs::path self = fs::weakly_canonical(folder, ec);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code linkCheck;
        if (!it->is_symlink(linkCheck)) continue;
        const LinkTarget at = followLinks(it->path());
        if (at.code) continue;
        const fs::path there = shownPath(at).parent_path();
        if (there != self && std::find(found.begin(), found.end(), there) == found.end())
            found.push_back(there);
    }
    return found;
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
    return OutOfReach{at.loopsBack ? file : shownPath(at), reachReason(code, at)};
}

}  // namespace platform
