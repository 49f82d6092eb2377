#include "platform/media/Loader.h"

#include "platform/Runtime.h"
#include "platform/media/ImageFiles.h"

namespace platform {

void Loader::loadFilePromise(const MediaPromisePtr& promise) {
    Runtime* rt = Runtime::current();
    if (!rt) return;
    std::weak_ptr<bool> weak = alive_;
    const auto file = promise ? promise->file() : std::filesystem::path();
    rt->post([this, weak, file] {
        if (!weak.lock()) return;
        ReadImage image = file.empty() ? ReadImage{nullptr, "no picture"} : readImageFile(file);
        if (!image.bitmap) {
            IOErrorEvent e(IOErrorEvent::IO_ERROR, image.error);
            info_.dispatchEvent(e);
            return;
        }
        content_ = std::move(image.bitmap);
        Event e(Event::COMPLETE);
        info_.dispatchEvent(e);
    });
}

}  // namespace platform
