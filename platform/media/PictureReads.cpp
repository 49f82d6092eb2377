#include "platform/media/PictureReads.h"

#include "platform/media/BackgroundWork.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

namespace platform {

namespace {

struct SharedRead {
    const void* work = backgroundWorkTag();  // the background work that reads
    bool done = false;                       // guarded by the reads' mutex
    PictureRead result;
};

// Never destroyed: a read left stuck at the end of a run may finish during the process's exit.
struct Reads {
    std::mutex mutex;
    std::condition_variable done;
    std::map<std::string, std::weak_ptr<SharedRead>> byFile;  // reads under way or held
};
Reads& reads() {
    static Reads& r = *new Reads;
    return r;
}

}  // namespace

std::shared_ptr<const PictureRead> readPictureOnce(const std::filesystem::path& file) {
    Reads& r = reads();
    std::unique_lock lock(r.mutex);
    std::weak_ptr<SharedRead>& slot = r.byFile[file.string()];
    if (auto under = slot.lock()) {
        // The wait heeds no stop: the read it waits for does, and ends at its next row.
        WaitForOtherWork waiting(under->work);
        r.done.wait(lock, [&] { return under->done; });
        // A read stopped by the end of an earlier run is no answer for this one.
        if (under->result.photo.reason != std::string(kPictureReadStopped))
            return {under, &under->result};
    }
    auto read = std::make_shared<SharedRead>();
    r.byFile[file.string()] = read;
    lock.unlock();
    read->result.photo = readImageFile(file);
    if (const BitmapDataPtr& photo = read->result.photo.bitmap)
        read->result.thumbnail = reduceBitmap(*photo, kThumbnailSide);
    lock.lock();
    read->done = true;
    std::erase_if(r.byFile, [](const auto& entry) { return entry.second.expired(); });
    r.done.notify_all();
    return {read, &read->result};
}

}  // namespace platform
