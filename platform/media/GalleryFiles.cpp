#include "platform/media/GalleryFiles.h"

#include <fcntl.h>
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

bool isPictureName(const fs::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

}  // namespace

std::vector<fs::path> galleryPictures(const fs::path& folder) {
    struct Entry {
        fs::path path;
        fs::file_time_type time;
    };
    std::vector<Entry> entries;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc) || !isPictureName(it->path())) continue;
        const auto time = it->last_write_time(fileEc);
        if (!fileEc) entries.push_back({it->path(), time});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.time != b.time ? a.time > b.time : a.path.filename() > b.path.filename();
    });
    std::vector<fs::path> out;
    for (auto& e : entries) out.push_back(std::move(e.path));
    return out;
}

NewFile writeNewFile(const fs::path& folder, const std::string& stem, const std::string& suffix,
                     std::string_view bytes) {
    std::string tmpName = (folder / ("." + stem + ".tmp-XXXXXX")).string();
    const int fd = ::mkstemp(tmpName.data());
    if (fd < 0) {
        const int code = errno;
        return {{}, "cannot write in " + folder.string() + ": " + std::strerror(code), code};
    }
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    ::close(fd);
    if (!written) {
        ::unlink(tmpName.c_str());
        return {{}, "cannot write the picture " + tmpName + ": " + std::strerror(writeErrno),
                writeErrno};
    }
    NewFile result;
    for (int n = 1; n < 10000; ++n) {
        const fs::path candidate = folder / (stem + (n == 1 ? "" : "-" + std::to_string(n)) + suffix);
        // link() fails on an existing name, so a file put there meanwhile is never replaced.
        if (::link(tmpName.c_str(), candidate.c_str()) == 0) {
            result.path = candidate;
            break;
        }
        if (errno != EEXIST) {
            result.code = errno;
            result.error = "cannot store the picture " + candidate.string() + ": " +
                           std::strerror(result.code);
            break;
        }
    }
    if (result.path.empty() && result.error.empty()) result.error = "no free name for the picture";
    ::unlink(tmpName.c_str());
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return result;
}

}  // namespace platform
