#pragma once
// Frame 6 of the root: make a level (to the editor, frame 7), open a level card from the photo
// gallery (decoded, checked, then played on frame 8), or the camera (none here: the player is
// told). Problems with a picture are told in the panel's message; a cancelled pick stays silent.
//
//   installLoadScreen(*root);   // once, after the root is made
#include "platform/Platform.h"
#include "game/Game.h"
#include "game/Screens.h"

#include <memory>
#include <string>

namespace editor {

// The messages the panel shows.
inline constexpr const char* kNoLevelMessage = "This picture holds no level.";
inline constexpr const char* kBrokenLevelPrefix = "This card's level cannot be played: ";
inline constexpr const char* kTooLargeMessage = "This picture is too large to open.";
inline constexpr const char* kTooBusyMessage = "This picture is too busy to search.";
inline constexpr const char* kTooCostlyMessage = "This picture takes too long to read.";
inline constexpr const char* kDamagedMessage = "This picture is damaged.";
inline constexpr const char* kNotAPictureMessage = "This file is not a PNG or JPEG picture.";
inline constexpr const char* kNoPermissionMessage = "This picture cannot be read (no permission).";
inline constexpr const char* kNotAFileMessage = "This is not an ordinary picture file.";
inline constexpr const char* kGoneMessage = "This picture is no longer in the gallery.";
inline constexpr const char* kUnreadableMessage = "This picture cannot be read.";
inline constexpr const char* kTooSlowMessage = "This picture took too long to read.";
inline constexpr const char* kGalleryTooSlowMessage = "The gallery took too long to open.";
// How long the gallery may take to be listed, and a picked picture to be read and searched,
// before the player is told and may try again (an honest photo at the size limit takes 3-3.5 s
// of CPU). The time the picker is open does not count.
inline constexpr double kPictureWaitMs = 20000;
inline constexpr const char* kLookingMessage = "Looking for a level card...";
inline constexpr const char* kNoCameraMessage =
    "No camera on this device. Open a card picture from the gallery instead.";

class LoadScreen : public game::Screen {
public:
    void enter(game::Game& root) override;

    void setEvents6();
    void removeEvents6();
    void packageClick16(platform::TouchEvent& e);  // make a level
    void packageClick26(platform::TouchEvent& e);  // open a card
    void packageClick36(platform::TouchEvent& e);  // camera
    void closeDown6(platform::TouchEvent& e);
    void notOk1(platform::TouchEvent& e);

    void imageSelected(platform::MediaEvent& e);
    void browseCanceled(platform::Event& e);
    void imageLoaded(platform::Event& e);
    void imageLoadFailed(platform::IOErrorEvent& e);
    void _decoderEvt(platform::BarcodeEvent& e);
    void _decoderEvt_fail(platform::BarcodeEvent& e);
    // Once a frame while the gallery is listed or a picked picture is out: gives up on it after
    // kPictureWaitMs.
    void watchPicture(platform::Event& e);

    // The text the panel shows ("" for none).
    std::string message() const;
    bool requestPending() const { return pending_; }
    // The components of the current visit (null before the first).
    platform::BarcodeDecoder* decoder() const { return decoder_.get(); }
    platform::CameraRoll* mediaSource() const { return mediaSource_.get(); }

private:
    platform::MovieClipPtr part(const std::string& name) const;
    // New components for the visit (answers of the ones before are dropped with them).
    void makeComponents();
    // A result counts only on frame 6, with a request of this visit pending.
    bool accepting() const;
    void finishRequest(const std::string& message);
    void showMessage(const std::string& text);

    game::Game* root_ = nullptr;
    bool tamam = false;     // a decode was requested this visit
    bool pending_ = false;  // a pick, load or decode of this visit has not answered yet
    bool leaving_ = false;
    bool picked_ = false;      // the request has its picture (else the gallery is being listed)
    double waitingSinceMs_ = 0;  // since when the request waits for the gallery or the picture
    platform::EventDispatcher frames_;  // hears the frames while a picture is out
    // The components of one visit; a new visit replaces them, so answers meant for an earlier
    // visit never arrive.
    std::unique_ptr<platform::BarcodeDecoder> decoder_;
    std::unique_ptr<platform::CameraRoll> mediaSource_;
    std::unique_ptr<platform::Loader> imageLoader_;
    std::shared_ptr<platform::TextField> messageText_;
};

// Installs the load screen as frame 6 of the root, with its art.
void installLoadScreen(game::Game& root);

}  // namespace editor
