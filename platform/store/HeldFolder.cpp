#include "platform/store/HeldFolder.h"

#include "platform/RunContext.h"
#include "platform/Trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

// The run's held folder; its descriptor is this state's own copy.
struct HeldFolderRun {
    fs::path folder;
    int fd = -1;
    bool moveTold = false;
    ~HeldFolderRun() { letGo(); }
    void letGo() {
        if (fd >= 0) ::close(fd);
        fd = -1;
        moveTold = false;
    }
};

// Says once in the run that the folder's name no longer leads to the folder held.
void noticeMove(HeldFolderRun& state) {
    if (state.moveTold) return;
    struct stat held {}, named {};
    if (::fstat(state.fd, &held) != 0) return;
    if (::stat(state.folder.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino)
        return;
    state.moveTold = true;
    trace("The data folder", state.folder.string(),
          "was moved or replaced while the game runs; saves still go into the folder it was");
}

HeldFolderRun* held() {
    RunContext* run = RunContext::current();
    return run ? &run->get<HeldFolderRun>() : nullptr;
}

}  // namespace

void holdFolder(const fs::path& folder, int fd) {
    HeldFolderRun* state = held();
    if (!state) return;
    state->letGo();
    if (fd < 0) return;
    state->fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    state->folder = folder.lexically_normal();
}

int heldFolderFd(const fs::path& folder) {
    HeldFolderRun* state = held();
    if (!state || state->fd < 0 || folder.lexically_normal() != state->folder) return -1;
    return state->fd;
}

FilePlace placeOf(const fs::path& file) {
    const fs::path folder = file.parent_path().empty() ? "." : file.parent_path();
    if (int fd = heldFolderFd(folder); fd >= 0) {
        noticeMove(*held());
        return {fd, file.filename().string()};
    }
    return {AT_FDCWD, file.string()};
}

}  // namespace platform
