#pragma once
// The data folder this run has locked, reached through its descriptor rather than its path: when
// the folder is renamed while the game runs, its files, and those of folders inside it (the
// gallery), are still read and written in it, never in whatever folder now has the old name
// (another copy of the game may hold that one). The first file reached after such a move has a
// trace line say so.
//
// A folder is the held one when the file system says so (same device and inode), whatever its
// spelling ("DIR/", "DIR/.", a link to it); a spelling once seen to lead to it keeps leading to
// it after a rename. The lookups below belong to the main thread; a worker is handed a
// FolderPlace made there, or a HeldFolderView to find one itself (a folder that may not answer,
// as a gallery on a share, is looked up on a worker only).
#include <fcntl.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Where a file is: a name relative to a folder's descriptor (AT_FDCWD: the name is a path).
struct FilePlace {
    int folderFd;
    std::string name;
};

// An open folder; the descriptor is closed with the last owner, so a worker writing in the folder
// keeps it open after the run has let go.
class OpenFolder {
public:
    explicit OpenFolder(int fd) : fd_(fd) {}
    ~OpenFolder();
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Where a folder is: inside an open folder, or by its path. Made from a path it is reached by
// that path; placeOfFolder gives the held folder's place. A copy may go to any thread.
struct FolderPlace {
    FolderPlace() = default;
    FolderPlace(std::filesystem::path folder) : path(std::move(folder)) {}

    std::filesystem::path path;               // the folder as named
    std::shared_ptr<const OpenFolder> base;   // null: reached by `path`
    std::filesystem::path within = ".";       // the folder's name inside `base`

    // The descriptor names are relative to, and the folder's own name there.
    int fd() const { return base ? base->fd() : AT_FDCWD; }
    std::string name() const { return base ? within.string() : path.string(); }
    // A file of the folder.
    FilePlace file(const std::string& fileName) const;
};

// From here on in this run, files in `folder` are reached through the folder `fd` is open on
// (opened again, so the places made from it share no lock taken on `fd`); a negative fd lets go.
// `alsoNamed` are folders that may lie in it under other spellings (the gallery): they are looked
// up now, while their names still lead there.
void holdFolder(const std::filesystem::path& folder, int fd,
                const std::vector<std::filesystem::path>& alsoNamed = {});
// Where the folder is: in the held folder (it or one inside it) through its descriptor, else by
// its path.
FolderPlace placeOfFolder(const std::filesystem::path& folder);
// Where the file is, the same way.
FilePlace placeOf(const std::filesystem::path& file);

// What the run knows of its held folder, for a worker to find places with. A copy may go to any
// thread.
struct HeldFolderView {
    std::shared_ptr<const OpenFolder> folder;  // null: none held
    std::filesystem::path name;                // as it was held
    dev_t device = 0;
    ino_t inode = 0;
    std::vector<std::filesystem::path> spellings;  // seen to lead to it
    bool moveTold = false;
};
// The run's view (main thread; it reaches no file system).
HeldFolderView heldFolderView();
// Where the folder is, as placeOfFolder finds it, from a view, on any thread. `moved` is set when
// the held folder turns out moved or replaced; tellHeldFolderMoved() then says so.
FolderPlace placeOfFolder(const HeldFolderView& held, const std::filesystem::path& folder,
                          bool* moved);
// Says in the run's trace, once in the run, that the held folder was moved or replaced.
void tellHeldFolderMoved();

// For tests: `watch` is called, on the thread that looks, with every path the lookups above look
// up in the file system (none from now on when empty).
void watchHeldFolderLookups(std::function<void(const std::filesystem::path&)> watch);

}  // namespace platform
