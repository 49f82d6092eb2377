/*
 * Saves a picture to the device's camera roll and reports the outcome as a text and a success
 * flag. A save first asks for permission; the answer starts the picture, and a later complete or
 * error event ends the save. busy_ spans that whole path, so one save runs at a time.
 */
#include "editor/edit/GallerySave.h"

#include <cxxabi.h>

#include <cctype>
#include <cstdlib>
#include <typeinfo>

namespace editor {

using platform::CameraRoll;

namespace {

constexpr const char* kNotStored = "(Error. Not saved.)";

// The error's class name without its namespace, e.g. "bad_alloc".
std::string errorName(const std::exception& e) {
    int status = 0;
    char* readable = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    // The demangled name is allocated with malloc, hence the free below, which also accepts null.
    // If demangling fails, the raw type name is used.
    std::string name = status == 0 && readable ? readable : typeid(e).name();
    std::free(readable);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

// "(Error. Not saved.)" with the reason after it ("(Error. Not saved.) Disk full."); the reason
// also goes to the trace.
std::string notStored(const std::string& reason) {
    if (reason.empty()) return kNotStored;
    platform::trace("Level card not saved in", CameraRoll::folder().string() + ":", reason);
    std::string sentence = reason;
    // toupper needs a value in the unsigned char range; a negative char would be undefined
    // behaviour.
    sentence[0] = char(std::toupper(static_cast<unsigned char>(sentence[0])));
    if (sentence.back() != '.') sentence += '.';
    return std::string(kNotStored) + " " + sentence;
}

}  // namespace

struct GallerySave::Impl {
    CameraRoll roll;
    std::function<platform::BitmapDataPtr()> makePicture;
    bool waitingForPermission = false;
};

GallerySave::GallerySave(Report report)
    : impl_(std::make_unique<Impl>()), report_(std::move(report)) {
    using platform::EventDispatcher;
    using platform::ListenerKey;
    auto& roll = impl_->roll;
    // The listeners keep this raw pointer, so the object must stay at one address while they can
    // run.
    const auto self = this;
    roll.addEventListener(
        platform::PermissionEvent::PERMISSION_STATUS, ListenerKey::tagged(self, "permission"),
        [self](platform::Event& e) {
            auto& answer = EventDispatcher::castEvent<platform::PermissionEvent>(e);
            if (!self->impl_->waitingForPermission) return;  // asked on page 1, not for a save
            // Cleared at once, so a further permission answer cannot start the same save again.
            self->impl_->waitingForPermission = false;
            if (answer.status != platform::PermissionEvent::GRANTED) {
                self->busy_ = false;
                self->report_(notStored(answer.reason), false);
                return;
            }
            try {
                // The picture is made only after permission is granted. busy_ stays set here until
                // the complete or error listener clears it.
                self->impl_->roll.addBitmapData(self->impl_->makePicture());
            } catch (const std::exception& error) {
                // An exception ends the save here, so busy_ must be cleared or later saves would
                // be ignored.
                self->busy_ = false;
                self->report_("Error: " + errorName(error), false);
            }
        });
    roll.addEventListener(platform::Event::COMPLETE, ListenerKey::tagged(self, "complete"),
                          [self](platform::Event&) {
                              self->busy_ = false;
                              self->report_(kStored, true);
                          });
    roll.addEventListener(platform::ErrorEvent::ERROR, ListenerKey::tagged(self, "error"),
                          [self](platform::Event& e) {
                              self->busy_ = false;
                              auto& error = EventDispatcher::castEvent<platform::ErrorEvent>(e);
                              self->report_(notStored(error.text), false);
                          });
    roll.requestPermission();
}

// Defined here because unique_ptr needs the complete Impl to delete it.
GallerySave::~GallerySave() = default;

bool GallerySave::supported() { return CameraRoll::supportsAddBitmapData(); }

void GallerySave::save(std::function<platform::BitmapDataPtr()> makePicture) {
    // A call during a running save is dropped without a report.
    if (busy_) return;
    busy_ = true;
    // The maker and the flag are set before the request, so they are ready whenever the answer
    // arrives.
    impl_->makePicture = std::move(makePicture);
    impl_->waitingForPermission = true;
    impl_->roll.requestPermission();
}

}  // namespace editor
