/*
 * Reads a picked picture in the background and announces the result on the loader's own
 * dispatcher, as completion or an I/O error.
 */
#include "platform/media/Loader.h"

#include "platform/Trace.h"
#include "platform/media/BackgroundWork.h"
#include "platform/media/PictureReads.h"

#include <optional>

namespace platform {

void Loader::loadFilePromise(const MediaPromisePtr& promise) {
    std::optional<PictureFile> picture;
    // Left unset by a null promise or an empty path, which still ends in an error event.
    if (promise && !promise->file().empty()) picture = promise->picture();
    runInBackground(
        alive_,
        [picture] {
            return picture ? readPhoto(*picture)
                           : ReadImage{nullptr, "no picture", kPictureUnreadable};
        },
        [this, file = picture ? picture->path : std::filesystem::path()](ReadImage image) {
            if (!image.bitmap) {
                trace("Picture not read:", file.string() + ": " + image.error);
                IOErrorEvent e(IOErrorEvent::IO_ERROR, image.reason);
                info_.dispatchEvent(e);
                return;
            }
            // Set before COMPLETE goes out, so its listeners find the new picture; a failed read
            // keeps the earlier one.
            content_ = std::move(image.bitmap);
            Event e(Event::COMPLETE);
            info_.dispatchEvent(e);
        },
        // The player waits for this picture; a shared read of it under way is taken over.
        {.first = true});
}

}  // namespace platform
