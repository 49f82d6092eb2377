#include "platform/media/CameraRoll.h"

#include "platform/Runtime.h"
#include "platform/media/GalleryFiles.h"
#include "platform/media/GalleryPicker.h"
#include "platform/media/ImageFiles.h"

#include <unistd.h>

#include <ctime>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

CameraRoll::Device g_device;
fs::path g_folder = "gallery";

// Runs fn on a later frame, unless the handle has gone by then.
void later(const std::shared_ptr<bool>& alive, std::function<void()> fn) {
    if (Runtime* rt = Runtime::current()) {
        std::weak_ptr<bool> weak = alive;
        rt->post([weak, fn = std::move(fn)] {
            if (weak.lock()) fn();
        });
    }
}

bool folderWritable(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    return fs::is_directory(folder, ec) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string pictureStem() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "level-%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

void CameraRoll::setDevice(const Device& device) { g_device = device; }
bool CameraRoll::supportsBrowseForImage() { return g_device.browse; }
bool CameraRoll::supportsAddBitmapData() { return g_device.add; }
void CameraRoll::setFolder(const fs::path& folder) { g_folder = folder; }
fs::path CameraRoll::folder() { return g_folder; }

void CameraRoll::requestPermission() {
    later(alive_, [this] {
        PermissionEvent e(PermissionEvent::PERMISSION_STATUS,
                          folderWritable(g_folder) ? PermissionEvent::GRANTED : PermissionEvent::DENIED);
        dispatchEvent(e);
    });
}

void CameraRoll::browseForImage() {
    if (!g_device.browse) return;
    later(alive_, [this] {
        Runtime* rt = Runtime::current();
        if (!rt || run_.ended()) return;
        std::weak_ptr<bool> weak = alive_;
        showGalleryPicker(rt->stage(), galleryPictures(g_folder),
                          {.onPick =
                               [this, weak](const fs::path& file) {
                                   if (!weak.lock()) return;
                                   MediaEvent e(MediaEvent::SELECT, std::make_shared<MediaPromise>(file));
                                   dispatchEvent(e);
                               },
                           .onCancel =
                               [this, weak] {
                                   if (!weak.lock()) return;
                                   Event e(Event::CANCEL);
                                   dispatchEvent(e);
                               }});
    });
}

void CameraRoll::addBitmapData(const BitmapDataPtr& bitmap) {
    std::vector<unsigned char> png;
    std::string error = "not supported";
    if (g_device.add) {
        error = "no picture";
        if (bitmap && !bitmap->disposed()) png = encodePng(*bitmap);
        if (bitmap && !bitmap->disposed() && png.empty()) error = "the picture could not be encoded";
    }
    later(alive_, [this, png = std::move(png), error] {
        NewFile stored{{}, error};
        if (!png.empty()) {
            if (!folderWritable(g_folder)) stored.error = "the gallery folder cannot be written";
            else stored = writeNewFile(g_folder, pictureStem(), ".png",
                                       std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
        }
        if (stored.path.empty()) {
            ErrorEvent e(ErrorEvent::ERROR, stored.error);
            dispatchEvent(e);
            return;
        }
        lastAdded_ = stored.path;
        Event e(Event::COMPLETE);
        dispatchEvent(e);
    });
}

}  // namespace platform
