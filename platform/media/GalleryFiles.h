#pragma once
// The gallery folder's files.
#include "platform/media/PictureFile.h"
#include "platform/store/HeldFolder.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The PNG and JPEG files of the folder (by name), newest first (any date: the system's own
// seconds, not the standard clock, which ends in 2262); ties by name, later first. A picture whose
// date cannot be read comes last. Reads the folder, in its place (a folder made from a path is
// read by that path): call it off the main thread.
struct GalleryListing {
    std::vector<std::filesystem::path> pictures;  // as the player names them
    int error = 0;  // the system's error number when the folder could not be read (to its end)
    FolderPlace folder;  // where it was listed: its pictures are read there

    // The picture at `index` of `pictures`: in the folder listed, or by its path when that is
    // how the folder was reached.
    PictureFile picture(std::size_t index) const {
        if (!folder.base) return pictures[index];
        return {folder, pictures[index].filename().string()};
    }
};
GalleryListing listGallery(const FolderPlace& folder);
// The pictures alone.
std::vector<std::filesystem::path> galleryPictures(const FolderPlace& folder);

struct NewFile {
    std::filesystem::path path;  // empty on failure
    std::string error;   // in detail, with the file's name
    std::string reason;  // in a player's few words (writeReason)
    int code = 0;        // the system's error number of a failure, when it has one
};

// Writes bytes as a new file "<stem><suffix>" in the folder, or "<stem>-2<suffix>", "-3"... when
// that name is taken: the bytes go to a synced temporary file that is then linked under the free
// name, so no existing file is ever replaced and no half-written picture ever shows. The file's
// mode is what the umask leaves of 0666. `beforeLink` runs once the temporary file is synced.
// Safe on a worker: it reaches the folder only through its place.
NewFile writeNewFile(const FolderPlace& folder, const std::string& stem,
                     const std::string& suffix, std::string_view bytes,
                     const std::function<void()>& beforeLink = {});

}  // namespace platform
