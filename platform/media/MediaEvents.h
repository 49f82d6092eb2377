#pragma once
// Events of the photo gallery, the picture loader and the barcode decoder.
#include "platform/events/Event.h"
#include "platform/media/PictureFile.h"

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

// A picture the player picked; read it with Loader::loadFilePromise.
class MediaPromise {
public:
    explicit MediaPromise(PictureFile file) : file_(std::move(file)) {}
    const std::filesystem::path& file() const { return file_.path; }
    const PictureFile& picture() const { return file_; }
    // The picture always arrives later, as the loader's completion.
    bool isAsync() const { return true; }

private:
    PictureFile file_;
};
using MediaPromisePtr = std::shared_ptr<MediaPromise>;

class MediaEvent : public Event {
public:
    static constexpr const char* SELECT = "select";
    MediaEvent(std::string type, MediaPromisePtr promise) : Event(std::move(type)), data(std::move(promise)) {}
    MediaPromisePtr data;
};

class ErrorEvent : public Event {
public:
    static constexpr const char* ERROR = "error";
    explicit ErrorEvent(std::string type, std::string message = {}) : Event(std::move(type)), text(std::move(message)) {}
    std::string text;
};

// Why a picture was not read: the IOErrorEvent texts a caller can tell apart.
inline constexpr const char* kPictureTooLarge = "the picture is too large";
// ... of one that takes more work to read than its size allows.
inline constexpr const char* kPictureTooCostly = "the picture takes more work than its size needs";
// ... of a read given up because the run is ending (no one sees it).
inline constexpr const char* kPictureReadStopped = "the read was stopped";
inline constexpr const char* kPictureDamaged = "the picture is damaged";
inline constexpr const char* kNotAPicture = "not a PNG or JPEG picture";
inline constexpr const char* kPictureNoPermission = "no permission to read the picture";
inline constexpr const char* kPictureNotAFile = "not a regular file";
inline constexpr const char* kPictureGone = "the picture is no longer there";
inline constexpr const char* kPictureUnreadable = "the picture cannot be read";

class IOErrorEvent : public Event {
public:
    static constexpr const char* IO_ERROR = "ioError";
    explicit IOErrorEvent(std::string type, std::string message = {}) : Event(std::move(type)), text(std::move(message)) {}
    std::string text;
};

class PermissionEvent : public Event {
public:
    static constexpr const char* PERMISSION_STATUS = "permissionStatus";
    static constexpr const char* GRANTED = "granted";
    static constexpr const char* DENIED = "denied";
    PermissionEvent(std::string type, std::string answer, std::string why = {})
        : Event(std::move(type)), status(std::move(answer)), reason(std::move(why)) {}
    std::string status;
    std::string reason;  // why access was denied, when known
};

}  // namespace platform
