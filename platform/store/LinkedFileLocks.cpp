#include "platform/store/LinkedFileLocks.h"

#include "platform/Trace.h"
#include "platform/store/LinkTarget.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

// The saved files of the folder that are links, by name.
std::vector<fs::path> savedLinks(const fs::path& folder) {
    std::vector<fs::path> links;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code linkCheck;
        if (it->path().extension() == ".json" && it->is_symlink(linkCheck))
            links.push_back(it->path());
    }
    std::sort(links.begin(), links.end());
    return links;
}

// Whether the name in the folder is the file open on `fd`, whose entry is `st`.
bool stillNamed(const FilePlace& place, const struct stat& st) {
    struct stat named {};
    return ::fstatat(place.folderFd, place.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           named.st_dev == st.st_dev && named.st_ino == st.st_ino;
}

void traceNotLocked(const LinkTarget& at, int code) {
    trace("The saved file", shownPath(at).string(),
          "cannot be locked (" + std::string(std::strerror(code)) +
              "); another copy of the game on it would not be noticed");
}

}  // namespace

bool LinkedFileLocks::take(const fs::path& folder, fs::path* held, fs::path* link) {
    release();
    for (const fs::path& saved : savedLinks(folder)) {
        // A file out of reach is not written in this run.
        if (linkOutOfReach(saved)) continue;
        const LinkTarget at = followLinks(saved);
        if (at.code) continue;
        const std::string lockName = kLockFilePrefix + at.name;
        const FilePlace place = at.folder.file(lockName);
        // A lock file that another run removes as this one opens it is opened again.
        for (int attempt = 0;; ++attempt) {
            const int fd = ::openat(place.folderFd, place.name.c_str(),
                                    O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
            struct stat st {};
            if (fd < 0 || ::fstat(fd, &st) != 0) {
                const int code = errno;
                if (fd >= 0) ::close(fd);
                if (code != ENOENT) traceNotLocked(at, code);
                break;
            }
            // Two links to one file take it once.
            if (std::any_of(locks_.begin(), locks_.end(), [&](const Lock& lock) {
                    return lock.device == st.st_dev && lock.inode == st.st_ino;
                })) {
                ::close(fd);
                break;
            }
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                const int code = errno;
                ::close(fd);
                if (code != EWOULDBLOCK) {
                    traceNotLocked(at, code);
                    break;
                }
                release();
                if (held) *held = shownPath(at);
                if (link) *link = saved;
                return false;
            }
            if (stillNamed(place, st)) {
                locks_.push_back({fd, at.folder, lockName, st.st_dev, st.st_ino});
                break;
            }
            ::close(fd);
            if (attempt == 8) {
                traceNotLocked(at, EAGAIN);
                break;
            }
        }
    }
    return true;
}

void LinkedFileLocks::release() {
    // Removed while still held, so a run that opened it meanwhile finds it gone and opens anew.
    for (const Lock& lock : locks_) {
        struct stat st {};
        const FilePlace place = lock.folder.file(lock.name);
        if (::fstat(lock.fd, &st) == 0 && stillNamed(place, st))
            ::unlinkat(place.folderFd, place.name.c_str(), 0);
        ::close(lock.fd);
    }
    locks_.clear();
}

}  // namespace platform
