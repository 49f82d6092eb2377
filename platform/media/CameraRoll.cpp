#include "platform/media/CameraRoll.h"

#include "platform/RunContext.h"
#include "platform/Runtime.h"
#include "platform/Trace.h"
#include "platform/media/BackgroundWork.h"
#include "platform/media/GalleryFiles.h"
#include "platform/media/GalleryPicker.h"
#include "platform/media/ImageFiles.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/HeldFolder.h"
#include "platform/store/WriteReason.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

// The stand-in's state in the current run.
struct CameraRollRun {
    CameraRoll::Device device;
    fs::path folder = "gallery";
};
CameraRollRun& run() { return runState<CameraRollRun>("the photo gallery"); }

// The gallery as a worker finds it: the main thread never looks it up (a share that stops
// answering would stop the frames), it hands the worker what the run knows of the held folder.
struct GalleryLookup {
    HeldFolderView held = heldFolderView();
    fs::path folder = run().folder;
    // On the worker.
    FolderPlace place(bool& moved) const { return placeOfFolder(held, folder, &moved); }
};

// A worker's answer about the gallery, and whether it found the held folder moved.
struct GalleryAnswer {
    NewFile file;
    bool folderMoved = false;
};

// Why pictures cannot be stored in the folder, in detail and in a player's words; empty when
// they can.
NewFile folderProblem(const FolderPlace& folder) {
    int code = makeFolder(folder).value();
    if (!code && ::faccessat(folder.fd(), folder.name().c_str(), W_OK | X_OK, 0) != 0) code = errno;
    if (!code) return {};
    return {{}, "cannot store pictures in " + folder.path.string() + ": " + std::strerror(code),
            writeReason(code), code};
}

// The card as a new PNG file in the gallery, or why not (on a worker).
NewFile storeCard(const BitmapData* card, const std::string& refusal, const FolderPlace& folder,
                  const std::string& stem) {
    if (!card) return {{}, {}, refusal};
    const std::vector<unsigned char> png = encodePng(*card);
    if (png.empty()) return {{}, {}, "the picture could not be encoded"};
    if (NewFile problem = folderProblem(folder); problem.code) return problem;
    return writeNewFile(folder, stem, ".png",
                        std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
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

void CameraRoll::setDevice(const Device& device) { run().device = device; }
bool CameraRoll::supportsBrowseForImage() { return run().device.browse; }
bool CameraRoll::supportsAddBitmapData() { return run().device.add; }
void CameraRoll::setFolder(const fs::path& folder) { run().folder = folder; }
fs::path CameraRoll::folder() { return run().folder; }

void CameraRoll::requestPermission() {
    runInBackground(
        alive_,
        [gallery = GalleryLookup()] {
            GalleryAnswer answer;
            answer.file = folderProblem(gallery.place(answer.folderMoved));
            return answer;
        },
        [this](const GalleryAnswer& answer) {
            if (answer.folderMoved) tellHeldFolderMoved();
            const NewFile& problem = answer.file;
            if (problem.code) trace("Gallery:", problem.error);
            PermissionEvent e(PermissionEvent::PERMISSION_STATUS,
                              problem.code ? PermissionEvent::DENIED : PermissionEvent::GRANTED,
                              problem.reason);
            dispatchEvent(e);
        },
        {.listing = true});  // a look at the folder, as a listing: no picture read holds it back
}

void CameraRoll::browseForImage() {
    if (!run().device.browse) return;
    // The folder is listed off the main thread (a large one takes long); the picker comes up with
    // the answer.
    runInBackground(
        alive_, [folder = run().folder] { return listGallery(folder); },
        [this](GalleryListing listing) {
            Runtime* rt = Runtime::current();
            if (!rt) return;
            std::weak_ptr<bool> weak = alive_;
            picker_ = showGalleryPicker(rt->stage(), std::move(listing),
                              {.onPick =
                                   [this, weak](const fs::path& file) {
                                       if (!weak.lock()) return;
                                       MediaEvent e(MediaEvent::SELECT,
                                                    std::make_shared<MediaPromise>(file));
                                       dispatchEvent(e);
                                   },
                               .onCancel =
                                   [this, weak] {
                                       if (!weak.lock()) return;
                                       Event e(Event::CANCEL);
                                       dispatchEvent(e);
                                   }});
        },
        // The player waits for it; reads of pictures never hold it back.
        {.first = true, .listing = true});
}

void CameraRoll::addBitmapData(const BitmapDataPtr& bitmap) {
    // A copy as the bitmap is now; it is encoded and written on a worker, which finds the folder's
    // place (the held folder's descriptor when the gallery is in it) and reaches nothing of the
    // run.
    std::shared_ptr<const BitmapData> copy;
    std::string refusal = "not supported";
    if (run().device.add) {
        refusal = "no picture";
        if (bitmap && !bitmap->disposed()) {
            copy = bitmap->clone();
            refusal.clear();
        }
    }
    runInBackground(
        alive_,
        [copy, refusal, gallery = GalleryLookup(), stem = pictureStem()] {
            GalleryAnswer answer;
            answer.file = storeCard(copy.get(), refusal, gallery.place(answer.folderMoved), stem);
            return answer;
        },
        [this](const GalleryAnswer& answer) {
            if (answer.folderMoved) tellHeldFolderMoved();
            const NewFile& stored = answer.file;
            if (stored.path.empty()) {
                if (!stored.error.empty()) trace("Gallery:", stored.error);
                ErrorEvent e(ErrorEvent::ERROR, stored.reason);
                dispatchEvent(e);
                return;
            }
            lastAdded_ = stored.path;
            Event e(Event::COMPLETE);
            dispatchEvent(e);
        });
}

}  // namespace platform
