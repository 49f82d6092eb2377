#include "platform/store/TemporaryFile.h"

#include "platform/store/HeldFolder.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = ".cubegame-tmp.";
constexpr std::size_t kTagLength = 6;
constexpr std::string_view kTagLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// A file no lock can answer for is a leftover once no write could still be going on.
constexpr auto kSurelyStale = std::chrono::hours(1);

std::string randomTag() {
    thread_local std::mt19937_64 random{std::random_device{}() ^
                                        std::uint64_t(::getpid()) << 32};
    std::string tag;
    for (std::size_t i = 0; i < kTagLength; ++i)
        tag += kTagLetters[random() % kTagLetters.size()];
    return tag;
}

bool isTagLetter(char c) { return kTagLetters.find(c) != std::string_view::npos; }

bool olderThan(const struct stat& st, std::chrono::seconds age) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::seconds(st.st_mtim.tv_sec) + age <
           std::chrono::duration_cast<std::chrono::seconds>(now);
}

// Removes one temporary file unless a writer holds it.
bool removeIfLeftOver(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat held {}, named {};
    bool remove = false;
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode)) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            remove = true;
        else if (errno != EWOULDBLOCK)
            remove = olderThan(held, kSurelyStale);
    }
    // Still the file that was checked, not one made under the name since.
    remove = remove && ::lstat(file.c_str(), &named) == 0 && named.st_ino == held.st_ino &&
             named.st_dev == held.st_dev && ::unlink(file.c_str()) == 0;
    ::close(fd);
    return remove;
}

}  // namespace

TemporaryFile createTemporaryFile(const FolderPlace& folder, std::string_view stem, mode_t mode) {
    TemporaryFile made;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = std::string(kPrefix) + std::string(stem) + "." + randomTag();
        made.path = folder.path / name;
        made.place = folder.file(name);
        made.fd = ::openat(made.place.folderFd, made.place.name.c_str(),
                           O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (made.fd < 0) {
            if (errno == EEXIST) continue;
            made.code = errno;
            return made;
        }
        // A cleaner may have taken the new file between its making and this lock: then it is
        // gone or going, so another name is taken.
        const bool taken = ::flock(made.fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        struct stat st {};
        if (!taken && ::fstat(made.fd, &st) == 0 && st.st_nlink > 0) return made;
        ::close(made.fd);
        made.fd = -1;
    }
    made.code = EEXIST;
    return made;
}

bool takeModeOf(int fd, const struct stat& like) {
    struct stat made {};
    if (::fstat(fd, &made) != 0) return false;
    // The group first: a change of group clears the set-id bits of the mode.
    const bool group = made.st_gid == like.st_gid || ::fchown(fd, uid_t(-1), like.st_gid) == 0;
    return ::fchmod(fd, like.st_mode & 07777) == 0 && group;
}

bool isTemporaryName(std::string_view name) {
    if (name.size() < kPrefix.size() + 2 + kTagLength || !name.starts_with(kPrefix)) return false;
    const std::string_view tag = name.substr(name.size() - kTagLength);
    return name[name.size() - kTagLength - 1] == '.' &&
           std::all_of(tag.begin(), tag.end(), isTagLetter);
}

int removeLeftoverTemporaryFiles(const fs::path& folder, std::string_view stem) {
    // The names of the stem's temporary files start so, and then have their tag only.
    const std::string named = std::string(kPrefix) + std::string(stem) + ".";
    auto ofStem = [&](const std::string& name) {
        return stem.empty() ||
               (name.size() == named.size() + kTagLength && name.starts_with(named));
    };
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (isTemporaryName(name) && ofStem(name) && removeIfLeftOver(it->path())) ++removed;
    }
    return removed;
}

}  // namespace platform
