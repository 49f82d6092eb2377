#include "platform/media/PictureReads.h"

#include "platform/media/BackgroundWork.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace platform {

namespace {

struct SharedRead {
    explicit SharedRead(PictureFile read) : file(std::move(read)) {}
    const PictureFile file;  // keeps the folder it is read in open, so its key names no other
    const void* work = backgroundWorkTag();  // the background work that reads
    // Guarded by the reads' mutex: the longest side read at, once the header chose it (0
    // before), and whether the read is done.
    int side = 0;
    bool done = false;
    ReadImage image;  // at `side`
    BitmapDataPtr thumbnail;
};

// Never destroyed: a read left stuck at the end of a run may finish during the process's exit.
struct Reads {
    std::mutex mutex;
    std::condition_variable changed;
    // Reads under way, by the file's place (its folder's descriptor and its name there).
    std::map<std::pair<int, std::string>, std::weak_ptr<SharedRead>> byFile;
};
Reads& reads() {
    static Reads& r = *new Reads;
    return r;
}

enum class Wanted { Thumbnail, Photo };

// Waits until `ready` holds, marked as waiting for the read's work only while it does wait: a
// mark with nothing to wait for would let settling take the caller for stalled as that read is.
// False when the caller's work was given up meanwhile (its owner has gone).
template <class Ready>
bool waitFor(const SharedRead& read, std::unique_lock<std::mutex>& lock, Ready ready) {
    if (ready()) return true;
    // The wait heeds no stop: the read it waits for does, and ends at its next row. A read stuck
    // in its file system may never end: the wait ends when no one waits for the caller any more.
    WaitForOtherWork waiting(read.work, [] {
        std::lock_guard woken(reads().mutex);
        reads().changed.notify_all();
    });
    reads().changed.wait(lock, [&] { return ready() || backgroundWorkGivenUp(); });
    return ready();
}

// What a read given up on gives: nothing, as no one waits for it.
std::shared_ptr<const SharedRead> givenUp(const PictureFile& file) {
    auto read = std::make_shared<SharedRead>(file);
    read->image.reason = kPictureReadStopped;
    read->done = true;
    return read;
}

// The read of `file` that gives what is wanted: one under way on another worker, if it gives
// that, else one of the caller's own. Null for a thumbnail of a file whose read under way is
// stuck: it is not read again while that read hangs.
std::shared_ptr<const SharedRead> readOnce(const PictureFile& file, Wanted wanted) {
    Reads& r = reads();
    const FilePlace place = file.place();
    const std::pair key(place.folderFd, place.name);
    std::unique_lock lock(r.mutex);
    if (auto under = r.byFile[key].lock()) {
        if (wanted == Wanted::Thumbnail && !under->done && backgroundWorkStuck(under->work))
            return nullptr;
        if (!waitFor(*under, lock, [&] { return under->side != 0 || under->done; }))
            return givenUp(file);
        // A read at the thumbnail's size gives no photo.
        if (wanted == Wanted::Thumbnail || under->side != kThumbnailSide) {
            if (!waitFor(*under, lock, [&] { return under->done; })) return givenUp(file);
            // A read stopped by the end of an earlier run is no answer for this one.
            if (under->image.reason != std::string(kPictureReadStopped)) return under;
        }
    }
    auto read = std::make_shared<SharedRead>(file);
    r.byFile[key] = read;
    lock.unlock();
    read->image = readImageFile(file, [&](const PictureHeader& header) {
        const int side =
            wanted == Wanted::Thumbnail && header.scalesDown ? kThumbnailSide : kMaxPhotoSide;
        std::lock_guard chosen(r.mutex);
        read->side = side;
        r.changed.notify_all();
        return side;
    });
    if (const BitmapDataPtr& bitmap = read->image.bitmap)
        read->thumbnail =
            read->side == kThumbnailSide ? bitmap : reduceBitmap(*bitmap, kThumbnailSide);
    lock.lock();
    read->done = true;
    std::erase_if(r.byFile, [](const auto& entry) { return entry.second.expired(); });
    r.changed.notify_all();
    return read;
}

}  // namespace

Thumbnail readThumbnail(const PictureFile& file) {
    const auto read = readOnce(file, Wanted::Thumbnail);
    return read ? Thumbnail{read->thumbnail, false} : Thumbnail{nullptr, true};
}

ReadImage readPhoto(const PictureFile& file) {
    return readOnce(file, Wanted::Photo)->image;
}

}  // namespace platform
