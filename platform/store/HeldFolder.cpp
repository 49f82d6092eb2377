#include "platform/store/HeldFolder.h"

#include "platform/RunContext.h"
#include "platform/Trace.h"

#include <algorithm>
#include <atomic>
#include <mutex>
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

// The run's held folder (opened anew through the descriptor it was given). Main thread only.
struct HeldFolderRun {
    HeldFolderView view;
    void letGo() { view = {}; }
};

HeldFolderRun* held() {
    RunContext* run = RunContext::current();
    return run ? &run->get<HeldFolderRun>() : nullptr;
}

struct LookupWatch {
    std::atomic<bool> set = false;  // read without the lock: lookups pay nothing while unwatched
    std::mutex mutex;
    std::function<void(const fs::path&)> watch;
};
LookupWatch& lookupWatch() {
    static LookupWatch watch;
    return watch;
}

// The file system's entry for the path (what the test watch sees).
bool lookUp(const fs::path& path, struct stat& st) {
    std::function<void(const fs::path&)> watch;
    if (LookupWatch& w = lookupWatch(); w.set.load()) {
        std::lock_guard lock(w.mutex);
        watch = w.watch;
    }
    if (watch) watch(path);
    return ::stat(path.c_str(), &st) == 0;
}

// A folder's spelling, lexically normal and without a trailing separator ("DIR/." is "DIR").
fs::path spellingOf(const fs::path& folder) {
    fs::path p = folder.lexically_normal();
    if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
    return p.empty() ? fs::path(".") : p;
}

// Whether the spelled folder is the held one; a spelling that leads to it is kept.
bool leadsToHeld(HeldFolderView& view, const fs::path& spelled) {
    if (std::find(view.spellings.begin(), view.spellings.end(), spelled) != view.spellings.end())
        return true;
    struct stat st {};
    if (!lookUp(spelled, st) || st.st_dev != view.device || st.st_ino != view.inode) return false;
    view.spellings.push_back(spelled);
    return true;
}

// Whether the folder's name no longer leads to the folder held, not told before (it is then).
bool foundMoved(HeldFolderView& view) {
    if (view.moveTold) return false;
    struct stat named {};
    if (lookUp(view.name, named) && named.st_dev == view.device && named.st_ino == view.inode)
        return false;
    view.moveTold = true;
    return true;
}

void traceMove(const HeldFolderView& view) {
    trace("The data folder", view.name.string(),
          "was moved or replaced while the game runs; saves still go into the folder it was");
}

// The folder's place, looking for the held folder from the folder itself upwards; with `moved`,
// also whether the held folder was found moved.
FolderPlace resolve(HeldFolderView& view, const fs::path& folder, bool* moved = nullptr) {
    FolderPlace place(folder);
    if (!view.folder) return place;
    fs::path within;
    for (fs::path at = spellingOf(folder);;) {
        if (leadsToHeld(view, at)) {
            place.base = view.folder;
            place.within = within.empty() ? fs::path(".") : within;
            if (moved) *moved = foundMoved(view);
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
    // The folder opened afresh, not a copy of `fd`: a place that outlives the run (a read stuck
    // in its file system) then keeps the folder open but not its lock.
    auto copy = std::make_shared<const OpenFolder>(
        ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st {};
    if (copy->fd() < 0 || ::fstat(copy->fd(), &st) != 0) return;
    HeldFolderView& view = state->view;
    view.folder = std::move(copy);
    view.name = folder;
    view.device = st.st_dev;
    view.inode = st.st_ino;
    view.spellings = {spellingOf(folder)};
    for (const fs::path& other : alsoNamed) resolve(view, other);
}

FolderPlace placeOfFolder(const fs::path& folder) {
    HeldFolderRun* state = held();
    if (!state) return FolderPlace(folder);
    bool moved = false;
    FolderPlace place = resolve(state->view, folder, &moved);
    if (moved) traceMove(state->view);
    return place;
}

FilePlace placeOf(const fs::path& file) {
    return placeOfFolder(file.parent_path()).file(file.filename().string());
}

HeldFolderView heldFolderView() {
    HeldFolderRun* state = held();
    return state ? state->view : HeldFolderView{};
}

FolderPlace placeOfFolder(const HeldFolderView& held, const fs::path& folder, bool* moved) {
    HeldFolderView view = held;  // the spellings it finds are its own
    bool found = false;
    FolderPlace place = resolve(view, folder, &found);
    if (moved) *moved = found;
    return place;
}

void tellHeldFolderMoved() {
    HeldFolderRun* state = held();
    if (!state || !state->view.folder || state->view.moveTold) return;
    state->view.moveTold = true;
    traceMove(state->view);
}

void watchHeldFolderLookups(std::function<void(const fs::path&)> watch) {
    LookupWatch& w = lookupWatch();
    std::lock_guard lock(w.mutex);
    w.set = bool(watch);
    w.watch = std::move(watch);
}

}  // namespace platform
