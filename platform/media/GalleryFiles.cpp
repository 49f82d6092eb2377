/*
 * Lists the pictures of a gallery folder, newest first, and stores new ones under names not yet
 * taken. Both work through the folder's descriptor and name, and use its path for the results and
 * messages they hand back. A new picture is written whole to a temporary file, synced, and then
 * hard-linked to its final name, so a half-written picture never shows under that name. Failures
 * come back as errno codes or texts in the result.
 */
#include "platform/media/GalleryFiles.h"

#include "platform/store/AtomicFile.h"
#include "platform/store/TemporaryFile.h"
#include "platform/store/WriteAll.h"
#include "platform/store/WriteReason.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Goes by the extension alone, in either case: "A.JPG" passes, while a file named just ".png" has
// no extension and does not.
bool isPictureName(const fs::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

}  // namespace

GalleryListing listGallery(const FolderPlace& folder) {
    struct Entry {
        std::string name;
        bool dated;
        struct timespec time;
    };
    std::vector<Entry> entries;
    GalleryListing listing;
    listing.folder = folder;
    const int fd = ::openat(folder.fd(), folder.name().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!dir) {
        // A folder that is not there holds no pictures yet.
        if (errno != ENOENT) listing.error = errno;
        // fdopendir takes the descriptor over when it succeeds; after a failure it is still ours
        // to close.
        if (fd >= 0) ::close(fd);
        return listing;
    }
    errno = 0;
    // readdir returns null both at the end and on an error, and errno alone tells them apart. It
    // is cleared before each call because fstatat in the body may have set it.
    for (const dirent* entry; (entry = ::readdir(dir)); errno = 0) {
        const std::string name = entry->d_name;
        if (!isPictureName(name)) continue;
        struct stat st {};
        const bool dated = ::fstatat(::dirfd(dir), name.c_str(), &st, 0) == 0;
        // A picture is a file (gone since, or a link to nothing, it is none); one whose kind
        // cannot be told is listed, and why it cannot be read is told when it is picked.
        if (dated ? !S_ISREG(st.st_mode) : errno == ENOENT) continue;
        entries.push_back({name, dated, st.st_mtim});
    }
    // Read before closedir can change it. After an error midway, the pictures met so far are still
    // listed.
    listing.error = errno;
    ::closedir(dir);
    // Dated entries come before undated ones, then later times first. Equal times fall back to the
    // name, descending, so the order does not depend on how the folder was read.
    const auto newer = [](const Entry& a, const Entry& b) {
        if (a.dated != b.dated) return a.dated;
        if (a.time.tv_sec != b.time.tv_sec) return a.time.tv_sec > b.time.tv_sec;
        if (a.time.tv_nsec != b.time.tv_nsec) return a.time.tv_nsec > b.time.tv_nsec;
        return a.name > b.name;
    };
    std::sort(entries.begin(), entries.end(), newer);
    listing.pictures.reserve(entries.size());
    for (const auto& e : entries) listing.pictures.push_back(folder.path / e.name);
    return listing;
}

std::vector<fs::path> galleryPictures(const FolderPlace& folder) {
    return listGallery(folder).pictures;
}

NewFile writeNewFile(const FolderPlace& folder, const std::string& stem, const std::string& suffix,
                     std::string_view bytes, const std::function<void()>& beforeLink) {
    // Pictures get the mode other programs give them (the umask decides).
    TemporaryFile made = createTemporaryFile(folder, stem + suffix, 0666);
    if (made.fd < 0)
        return {{}, "cannot write in " + folder.path.string() + ": " + std::strerror(made.code),
                writeReason(made.code), made.code};
    const std::string tmpName = made.path.string();
    const FilePlace tmp = made.place;
    const bool written = writeAll(made.fd, bytes) && ::fsync(made.fd) == 0;
    // Kept at once, since the unlink and close below may overwrite errno before the message is
    // made.
    const int writeErrno = errno;
    if (!written) {
        ::unlinkat(tmp.folderFd, tmp.name.c_str(), 0);
        ::close(made.fd);
        return {{}, "cannot write the picture " + tmpName + ": " + std::strerror(writeErrno),
                writeReason(writeErrno), writeErrno};
    }
    if (beforeLink) beforeLink();
    NewFile result;
    // For stem "a" and suffix ".png" the names tried are a.png, a-2.png, a-3.png and so on to
    // a-9999.png. A taken name moves on to the next; another error ends the search.
    for (int n = 1; n < 10000; ++n) {
        const std::string name = stem + (n == 1 ? "" : "-" + std::to_string(n)) + suffix;
        const FilePlace candidate = folder.file(name);
        // link() fails on an existing name, so a file put there meanwhile is never replaced.
        if (::linkat(tmp.folderFd, tmp.name.c_str(), candidate.folderFd, candidate.name.c_str(),
                     0) == 0) {
            result.path = folder.path / name;
            break;
        }
        if (errno != EEXIST) {
            result.code = errno;
            result.error = "cannot store the picture " + (folder.path / name).string() + ": " +
                           std::strerror(result.code);
            break;
        }
    }
    // Here code stays 0 although nothing was stored, so callers must tell success by a non-empty
    // path.
    if (result.path.empty() && result.error.empty())
        result.error = result.reason = "no free name for the picture";
    if (result.code) result.reason = writeReason(result.code);
    // With the folder there, the file missing is the written picture, taken away meanwhile.
    struct stat st {};
    // ENOENT from linkat can mean either the folder or the temporary file is gone; looking the
    // folder up again decides which one is reported.
    if (result.code == ENOENT && ::fstatat(folder.fd(), folder.name().c_str(), &st, 0) == 0 &&
        S_ISDIR(st.st_mode)) {
        result.error = "the temporary file " + tmpName + " was removed before it was stored";
        result.reason = "the picture was removed by another program while it was saved";
    }
    ::unlinkat(tmp.folderFd, tmp.name.c_str(), 0);
    ::close(made.fd);
    // Comes after both the link and the unlink, so that one sync follows the two changes to the
    // folder.
    syncFolder(folder);
    return result;
}

}  // namespace platform
