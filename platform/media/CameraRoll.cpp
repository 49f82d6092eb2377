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
#include <utility>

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
};

// Runs `work` with the gallery's place on a worker, and `answer` with its result on a later frame,
// after the held folder, if the worker found it moved, is told moved. Listings, saves and the
// question whether cards may be stored all find the gallery so: after a rename of the data folder
// they all follow it.
template <class Work, class Answer>
void withGallery(std::weak_ptr<const void> owner, Work work, Answer answer,
                 BackgroundOrder order = {}) {
    using Result = decltype(work(std::declval<const FolderPlace&>()));
    struct Found {
        Result result;
        bool folderMoved = false;
    };
    runInBackground(
        std::move(owner),
        [work = std::move(work), gallery = GalleryLookup()]() mutable {
            bool moved = false;
            const FolderPlace place = placeOfFolder(gallery.held, gallery.folder, &moved);
            return Found{work(place), moved};
        },
        [answer = std::move(answer)](Found found) mutable {
            if (found.folderMoved) tellHeldFolderMoved();
            answer(std::move(found.result));
        },
        std::move(order));
}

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
    withGallery(
        alive_, [](const FolderPlace& gallery) { return folderProblem(gallery); },
        [this](const NewFile& problem) {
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
    // the answer, and reads its pictures where they were listed.
    withGallery(
        alive_, [](const FolderPlace& gallery) { return listGallery(gallery); },
        [this](GalleryListing listing) {
            Runtime* rt = Runtime::current();
            if (!rt) return;
            std::weak_ptr<bool> weak = alive_;
            picker_ = showGalleryPicker(rt->stage(), std::move(listing),
                              {.onPick =
                                   [this, weak](const PictureFile& file) {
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
    withGallery(
        alive_,
        [copy, refusal, stem = pictureStem()](const FolderPlace& gallery) {
            return storeCard(copy.get(), refusal, gallery, stem);
        },
        [this](const NewFile& stored) {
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
