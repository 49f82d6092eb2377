#include "platform/store/HeldFolder.h"

#include "platform/RunContext.h"
#include "platform/Trace.h"

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

OpenFolder::~OpenFolder() {
    if (fd_ >= 0) ::close(fd_);
}

FilePlace FolderPlace::file(const std::string& fileName) const {
    if (!base) return {AT_FDCWD, (path / fileName).string()};
    return {base->fd(), within == "." ? fileName : (within / fileName).string()};
}

namespace {

// The run's held folder (its descriptor is a copy of its own), and the spellings seen to lead to
// it. Main thread only.
struct HeldFolderRun {
    std::shared_ptr<const OpenFolder> folder;
    fs::path name;  // as it was held
    dev_t device = 0;
    ino_t inode = 0;
    std::vector<fs::path> spellings;
    bool moveTold = false;
    void letGo() {
        folder.reset();
        spellings.clear();
        moveTold = false;
    }
};

HeldFolderRun* held() {
    RunContext* run = RunContext::current();
    return run ? &run->get<HeldFolderRun>() : nullptr;
}

// A folder's spelling, lexically normal and without a trailing separator ("DIR/." is "DIR").
fs::path spellingOf(const fs::path& folder) {
    fs::path p = folder.lexically_normal();
    if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
    return p.empty() ? fs::path(".") : p;
}

// Whether the spelled folder is the held one; a spelling that leads to it is kept.
bool leadsToHeld(HeldFolderRun& state, const fs::path& spelled) {
    if (std::find(state.spellings.begin(), state.spellings.end(), spelled) !=
        state.spellings.end())
        return true;
    struct stat st {};
    if (::stat(spelled.c_str(), &st) != 0 || st.st_dev != state.device ||
        st.st_ino != state.inode)
        return false;
    state.spellings.push_back(spelled);
    return true;
}

// Says once in the run that the folder's name no longer leads to the folder held.
void noticeMove(HeldFolderRun& state) {
    if (state.moveTold) return;
    struct stat named {};
    if (::stat(state.name.c_str(), &named) == 0 && named.st_dev == state.device &&
        named.st_ino == state.inode)
        return;
    state.moveTold = true;
    trace("The data folder", state.name.string(),
          "was moved or replaced while the game runs; saves still go into the folder it was");
}

// The folder's place, looking for the held folder from the folder itself upwards.
FolderPlace resolve(const fs::path& folder, bool noticeMoves) {
    FolderPlace place(folder);
    HeldFolderRun* state = held();
    if (!state || !state->folder) return place;
    fs::path within;
    for (fs::path at = spellingOf(folder);;) {
        if (leadsToHeld(*state, at)) {
            place.base = state->folder;
            place.within = within.empty() ? fs::path(".") : within;
            if (noticeMoves) noticeMove(*state);
            return place;
        }
        if (at == "." || at.filename() == ".." || !at.has_filename()) return place;
        within = within.empty() ? at.filename() : at.filename() / within;
        at = at.has_parent_path() ? at.parent_path() : fs::path(".");
    }
}

}  // namespace

void holdFolder(const fs::path& folder, int fd, const std::vector<fs::path>& alsoNamed) {
    HeldFolderRun* state = held();
    if (!state) return;
    state->letGo();
    if (fd < 0) return;
    auto copy = std::make_shared<const OpenFolder>(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    struct stat st {};
    if (copy->fd() < 0 || ::fstat(copy->fd(), &st) != 0) return;
    state->folder = std::move(copy);
    state->name = folder;
    state->device = st.st_dev;
    state->inode = st.st_ino;
    state->spellings = {spellingOf(folder)};
    for (const fs::path& other : alsoNamed) resolve(other, false);
}

int heldFolderFd(const fs::path& folder) {
    const FolderPlace place = resolve(folder, false);
    return place.base && place.within == "." ? place.base->fd() : -1;
}

FolderPlace placeOfFolder(const fs::path& folder) { return resolve(folder, true); }

FilePlace placeOf(const fs::path& file) {
    return placeOfFolder(file.parent_path()).file(file.filename().string());
}

}  // namespace platform
