#pragma once
// Reads a picked picture into a bitmap, off the main thread, answering on a later frame:
// Event::COMPLETE on contentLoaderInfo() with content() set, or IOErrorEvent::IO_ERROR when the
// file cannot be read (its text says why: kPictureTooLarge, kPictureDamaged... of MediaEvents.h;
// the detail is traced). Photos come in scaled down to kMaxPhotoSide.
#include "platform/bitmap/BitmapData.h"
#include "platform/events/EventDispatcher.h"
#include "platform/media/MediaEvents.h"

#include <memory>

namespace platform {

class Loader {
public:
    Loader() = default;
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    void loadFilePromise(const MediaPromisePtr& promise);
    EventDispatcher& contentLoaderInfo() { return info_; }
    // The last picture loaded; null before the first.
    const BitmapDataPtr& content() const { return content_; }

private:
    EventDispatcher info_;
    BitmapDataPtr content_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
