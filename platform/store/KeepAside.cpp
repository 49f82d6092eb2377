#include "platform/store/KeepAside.h"

#include "platform/store/HeldFolder.h"
#include "platform/store/LinkTarget.h"
#include "platform/store/TemporaryFile.h"
#include "platform/store/WriteAll.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Kept copies of one kind made within one second; past that, keeping fails.
constexpr int kMostNamesASecond = 100000;

FileResult failure(const std::string& what, const fs::path& file, int code) {
    return {what + " " + file.string() + ": " + std::strerror(code), {}, code};
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// A descriptor closed with its owner.
struct Descriptor {
    int fd;
    explicit Descriptor(int opened) : fd(opened) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

int openToRead(const FilePlace& place) {
    return ::openat(place.folderFd, place.name.c_str(),
                    O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

// Reads up to `size` bytes, fewer only at the end; -1 on failure.
ssize_t readUpTo(int fd, char* to, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, to + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += std::size_t(n);
    }
    return ssize_t(got);
}

// Whether two open files hold the same bytes, read from their starts.
bool sameBytes(int a, int b) {
    if (::lseek(a, 0, SEEK_SET) != 0 || ::lseek(b, 0, SEEK_SET) != 0) return false;
    static constexpr std::size_t kChunk = 1 << 16;
    std::string x(kChunk, '\0'), y(kChunk, '\0');
    for (;;) {
        const ssize_t n = readUpTo(a, x.data(), kChunk), m = readUpTo(b, y.data(), kChunk);
        if (n < 0 || n != m || std::memcmp(x.data(), y.data(), std::size_t(n)) != 0) return false;
        if (n == 0) return true;
    }
}

// The name of a copy kept as "<prefix>..." that is the file (`file`, open as `fd` when it is
// a regular file) or holds the same bytes.
std::optional<std::string> keptAlready(const FolderPlace& folder, const std::string& prefix,
                                       const struct stat& file, int fd) {
    const int listed = ::openat(folder.fd(), folder.name().c_str(),
                                O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) return {};
    DIR* dir = ::fdopendir(listed);
    if (!dir) {
        ::close(listed);
        return {};
    }
    // A second name of the file itself is found by its listing alone; the bytes of copies of
    // its size are compared only when there is none.
    std::optional<std::string> found;
    std::vector<std::string> sameSize;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!name.starts_with(prefix)) continue;
        struct stat kept {};
        if (::fstatat(::dirfd(dir), name.c_str(), &kept, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (kept.st_dev == file.st_dev && kept.st_ino == file.st_ino) {
            found = name;
            break;
        }
        if (fd >= 0 && S_ISREG(kept.st_mode) && kept.st_size == file.st_size)
            sameSize.push_back(name);
    }
    ::closedir(dir);
    for (std::size_t i = 0; !found && i < sameSize.size(); ++i) {
        Descriptor other(openToRead(folder.file(sameSize[i])));
        if (other.fd >= 0 && sameBytes(fd, other.fd)) found = sameSize[i];
    }
    return found;
}

// Gives `from` the name `to` unless that is taken (EEXIST then): as a second name with `link`,
// else by a move. Returns the system's error number, 0 on success.
int takeName(const FilePlace& from, const FilePlace& to, LinkCall link) {
    if (link)
        return link(from.folderFd, from.name.c_str(), to.folderFd, to.name.c_str(), 0) == 0 ? 0
                                                                                          : errno;
    if (::renameat2(from.folderFd, from.name.c_str(), to.folderFd, to.name.c_str(),
                    RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without that flag: the name is looked up first (no other copy of the game
    // writes in the folder while this one holds it).
    struct stat st {};
    if (::fstatat(to.folderFd, to.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
    if (errno != ENOENT) return errno;
    return ::renameat(from.folderFd, from.name.c_str(), to.folderFd, to.name.c_str()) == 0
               ? 0
               : errno;
}

// Gives `from` the first free name of "<base>", "<base>-2", "<base>-3"...
FileResult takeFreeName(const fs::path& file, const FolderPlace& folder, const FilePlace& from,
                        const std::string& base, LinkCall link) {
    for (int n = 1; n <= kMostNamesASecond; ++n) {
        const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        const int code = takeName(from, folder.file(name), link);
        if (code == 0) return {{}, file.parent_path() / name};
        if (code != EEXIST) return failure("cannot keep aside", file, code);
    }
    return failure("no free name to keep aside", file, EEXIST);
}

// The file system refuses a second name for the file, but a copy may do.
bool linksRefused(int code) {
    return code == EPERM || code == EMLINK || code == EXDEV || code == ENOTSUP ||
           code == EOPNOTSUPP || code == ENOSYS;
}

// A synced copy of the open file, with its mode and group, given the first free name.
FileResult keepCopy(const fs::path& file, const FolderPlace& folder, int fd,
                    const struct stat& like, const std::string& base) {
    TemporaryFile copy = createTemporaryFile(folder, file.filename().string(), 0600);
    if (copy.fd < 0) return failure("cannot copy", file, copy.code);
    takeModeOf(copy.fd, like);
    static constexpr std::size_t kChunk = 1 << 16;
    std::string chunk(kChunk, '\0');
    int code = ::lseek(fd, 0, SEEK_SET) == 0 ? 0 : errno;
    while (code == 0) {
        const ssize_t n = readUpTo(fd, chunk.data(), kChunk);
        if (n == 0) break;
        if (n < 0 || !writeAll(copy.fd, std::string_view(chunk.data(), std::size_t(n))))
            code = errno;
    }
    if (code == 0 && ::fsync(copy.fd) != 0) code = errno;
    FileResult kept = code ? failure("cannot copy", file, code)
                           : takeFreeName(file, folder, copy.place, base, nullptr);
    if (!kept.ok()) ::unlinkat(copy.place.folderFd, copy.place.name.c_str(), 0);
    ::close(copy.fd);
    return kept;
}

}  // namespace

FileResult keepAside(const fs::path& linkedFile, const std::string& why, LinkCall link) {
    if (!link) link = ::linkat;
    // Through a link, the file it leads to is kept, beside it.
    const LinkTarget target = followLinks(linkedFile);
    if (target.code) return failure("cannot keep aside", linkedFile, target.code);
    const fs::path file = target.linked ? shownPath(target) : linkedFile;
    const FolderPlace& folder = target.folder;
    const std::string prefix = target.name + "." + why + "-";
    const FilePlace place = folder.file(target.name);
    struct stat st {};
    if (::fstatat(place.folderFd, place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return failure("cannot keep aside", file, errno);
    const std::string base = prefix + timestamp();
    FileResult kept;
    if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) {
        // A file that cannot be read (or a symbolic link) is still linked, but not copied.
        Descriptor held(S_ISREG(st.st_mode) ? openToRead(place) : -1);
        if (std::optional<std::string> same = keptAlready(folder, prefix, st, held.fd))
            return {{}, file.parent_path() / *same};
        kept = takeFreeName(file, folder, place, base, link);
        if (!kept.ok() && linksRefused(kept.code) && held.fd >= 0)
            kept = keepCopy(file, folder, held.fd, st, base);
    } else if (target.linked) {
        // What a link leads to is the player's, whatever it is: it is not moved.
        return failure("cannot keep aside", file, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    } else {
        kept = takeFreeName(file, folder, place, base, nullptr);
    }
    if (kept.ok()) syncFolder(folder);
    return kept;
}

}  // namespace platform
