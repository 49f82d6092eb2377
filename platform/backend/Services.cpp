#include "platform/backend/Services.h"

#include "platform/RunContext.h"
#include "platform/Runtime.h"
#include "platform/Trace.h"
#include "platform/media/CameraRoll.h"
#include "platform/services/SaveNotice.h"
#include "platform/store/HeldFolder.h"
#include "platform/store/LinkedFileLocks.h"
#include "platform/store/LinkTarget.h"
#include "platform/store/SaveWatch.h"
#include "platform/store/SharedObject.h"
#include "platform/store/TemporaryFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <system_error>
#include <vector>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

// The run's folders, and its hold on the data folder and on the files its links lead to
// (released when the run ends).
struct FoldersRun {
    std::optional<DataFolders> folders;
    int lockFd = -1;
    LinkedFileLocks linkedFiles;
    ~FoldersRun() {
        if (lockFd >= 0) ::close(lockFd);
    }
};
FoldersRun& run() { return runState<FoldersRun>("the data folders"); }

// The error number of making a file in the folder, or 0 when it can be done.
int writeProblem(const fs::path& folder) {
    TemporaryFile probe = createTemporaryFile(folder, "write-check", 0600);
    if (probe.fd < 0) return probe.code;
    ::unlink(probe.path.c_str());
    ::close(probe.fd);
    return 0;
}

// Takes the folder for this run; false when another copy of the game holds it. The folder itself
// is locked, so no file in it can be removed or replaced to get past the lock.
bool lockFolder(const fs::path& folder, int& fd) {
    fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;  // nothing can be saved there anyway
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    const int code = errno;
    ::close(fd);
    fd = -1;
    if (code == EWOULDBLOCK) return false;
    trace("The data folder", folder.string(),
          "cannot be locked (" + std::string(std::strerror(code)) +
              "); another copy of the game on it would not be noticed");
    return true;
}

// A folder the player may not write is used anyway (nothing is saved there); other failures stop
// the run.
bool cannotWrite(const std::error_code& ec) {
    return ec.value() == EACCES || ec.value() == EPERM || ec.value() == EROFS;
}

// The store's failed writes, unreadable files, files set back and files out of reach are told on
// the stage, on the next frame (a write may happen in the middle of a touch handler).
void tellSaveProblems() {
    setSaveHandlers(
        {.failing =
             [](const SaveFailure& failure) {
                 if (Runtime* rt = Runtime::current())
                     rt->post([rt, failure] {
                         showSaveFailedNotice(rt->stage(), failure.file, failure.reason);
                     });
             },
         .unreadable =
             [](const fs::path& file, const fs::path& keptAs, const ResetNotice& notice) {
                 if (Runtime* rt = Runtime::current())
                     rt->post([rt, file, keptAs, notice] {
                         showUnreadableNotice(rt->stage(), file, keptAs, notice);
                     });
             },
         .reset =
             [](const fs::path& file, const fs::path& keptAs, const ResetNotice& notice) {
                 if (Runtime* rt = Runtime::current())
                     rt->post([rt, file, keptAs, notice] {
                         showResetNotice(rt->stage(), file, keptAs, notice);
                     });
             },
         .outOfReach =
             [](const LinkAway& away) {
                 if (Runtime* rt = Runtime::current())
                     rt->post([rt, away] { showOutOfReachNotice(rt->stage(), away); });
             },
         .started =
             [](const LinkAway& at) {
                 if (Runtime* rt = Runtime::current())
                     rt->post([rt, at] { showStartedThroughLinkNotice(rt->stage(), at); });
             }});
}

}  // namespace

DataFolders defaultDataFolders() {
    DataFolders f;
    f.data = SharedObject::defaultDataDirectory();
    f.gallery = f.data / "gallery";
    return f;
}

bool useDataFolders(const DataFolders& folders, std::string* error) {
    int dataNotMade = 0;
    for (const auto& dir : {folders.data, folders.gallery}) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec && cannotWrite(ec)) {
            trace("The folder", dir.string(), "cannot be made:", ec.message());
            if (dir == folders.data) dataNotMade = ec.value();
            continue;
        }
        if (ec || !fs::is_directory(dir)) {
            if (error)
                *error = "cannot use the folder " + dir.string() + ": " +
                         (ec ? ec.message() : std::string("not a folder"));
            return false;
        }
    }
    auto& state = run();
    if (state.lockFd >= 0) ::close(state.lockFd);
    state.lockFd = -1;
    state.linkedFiles.release();
    holdFolder({}, -1);
    if (!lockFolder(folders.data, state.lockFd)) {
        if (error)
            *error = "the game is already running on the data folder " + folders.data.string() +
                     "; close it first (or use another --data-dir)";
        return false;
    }
    fs::path heldFile, link;
    if (!state.linkedFiles.take(folders.data, &heldFile, &link)) {
        ::close(state.lockFd);
        state.lockFd = -1;
        if (error)
            *error = "the game is already running on the saved file " + heldFile.string() +
                     " (" + link.filename().string() + " in the data folder " +
                     folders.data.string() + " leads to it); close it first (or use another " +
                     "--data-dir)";
        return false;
    }
    tellSaveProblems();
    if (int code = dataNotMade ? dataNotMade : writeProblem(folders.data)) {
        const std::string why = std::strerror(code);
        trace("Progress cannot be saved: The folder", folders.data.string(),
              "cannot be written (" + why + ").");
        if (Runtime* rt = Runtime::current())
            rt->post([rt, folder = folders.data, why] {
                showSaveNotice(rt->stage(), folder, why);
            });
        noteToldFailure(folders.data);
    }
    // Leftovers of writes that were cut off; the gallery may be shared with copies writing now.
    // (Those beside the file a saved file's link leads to go when the run first reads it.)
    for (const auto& dir : {folders.data, folders.gallery})
        if (int removed = removeLeftoverTemporaryFiles(dir))
            trace("Removed", removed, "temporary files of cut-off writes from", dir.string());
    // Saves go into the folder locked, even if it is renamed while the game runs.
    holdFolder(folders.data, state.lockFd, {folders.gallery});
    SharedObject::setDataDirectory(folders.data);
    CameraRoll::setFolder(folders.gallery);
    state.folders = folders;
    return true;
}

const DataFolders& dataFolders() {
    auto& folders = run().folders;
    if (!folders) folders = defaultDataFolders();
    return *folders;
}

}  // namespace platform
