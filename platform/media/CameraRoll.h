#pragma once
// The photo gallery, as a local stand-in: a folder of pictures. Adding a bitmap writes a new PNG
// there; browsing lists the folder off the main thread and then shows a picker of its PNG and
// JPEG files, newest first, as a dialog (it waits its turn behind a dialog already up). Every
// answer comes as an event on a later frame:
//   requestPermission -> PermissionEvent (granted when the folder can be created and written,
//                        else denied with the reason: "no permission", "folder missing"...)
//   browseForImage    -> MediaEvent::SELECT with the picked picture, or Event::CANCEL
//   addBitmapData     -> Event::COMPLETE once the file is stored, or ErrorEvent::ERROR with the
//                        reason ("no permission", "disk full", "folder missing"...); the picture
//                        is encoded and written off the main thread, and a failure's detail traced
#include "platform/bitmap/BitmapData.h"
#include "platform/display/Shapes.h"
#include "platform/events/EventDispatcher.h"
#include "platform/media/MediaEvents.h"

#include <filesystem>
#include <memory>

namespace platform {

class CameraRoll : public EventDispatcher {
public:
    // What the device offers (tests play devices without a gallery). Device and folder belong to
    // the current run.
    struct Device {
        bool browse = true;
        bool add = true;
    };
    static void setDevice(const Device& device);
    static bool supportsBrowseForImage();
    static bool supportsAddBitmapData();

    // The gallery folder of the run (set with the data folders). One inside the held data folder
    // is reached through it (HeldFolder.h).
    static void setFolder(const std::filesystem::path& folder);
    static std::filesystem::path folder();

    void requestPermission();
    void browseForImage();
    // Stores a copy of the bitmap as it is now, under a name no other file has.
    void addBitmapData(const BitmapDataPtr& bitmap);

    // Whether a picker of this handle is up, or waiting its turn among the dialogs.
    bool pickerOpen() const { return !picker_.expired(); }

    // The file the last successful addBitmapData wrote.
    const std::filesystem::path& lastAdded() const { return lastAdded_; }

private:
    std::filesystem::path lastAdded_;
    std::weak_ptr<Sprite> picker_;  // owned by the stage or the dialogs waiting
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
