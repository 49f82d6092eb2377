/*
 * Lets the player pick a picture of a level card and play the level in its code. A tap on package2
 * opens the gallery; the chosen picture is loaded, painted onto white and given to the barcode
 * decoder, and a readable level leads to frame 8. These steps arrive as separate events, so the
 * handlers first ask accepting() whether a request is still open. A frame listener gives up when
 * an answer takes too long, and failures end in finishRequest with a message. enter must run
 * before the rest, as it sets the root and builds the components.
 */
#include "editor/load/LoadScreen.h"

#include "editor/load/LoadScreenArt.h"
#include "levels/SharedLevel.h"
#include "tween/Tween.h"

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace editor {

using platform::Event;
using platform::TouchEvent;

namespace {
// The timeline frame this screen is installed on. accepting() compares the current frame with it,
// and it is handed over as the origin when the screen is left.
constexpr int kFrame = 6;
// Positions of the panel beyond either side of the stage, for sliding in and out.
constexpr double kOffLeft = -660, kOffRight = 660;

// What the player is told of a picture that could not be read, by the loader's reason.
std::string readRefusal(const std::string& reason) {
    static const std::pair<const char*, const char*> kTold[] = {
        {platform::kPictureTooLarge, kTooLargeMessage},
        {platform::kPictureTooCostly, kTooCostlyMessage},
        {platform::kPictureDamaged, kDamagedMessage},
        {platform::kNotAPicture, kNotAPictureMessage},
        {platform::kPictureNoPermission, kNoPermissionMessage},
        {platform::kPictureNotAFile, kNotAFileMessage},
        {platform::kPictureGone, kGoneMessage},
    };
    // The comparison is by content, since one side is a std::string. A reason that is not in the
    // table gets the general message below.
    for (const auto& [why, told] : kTold)
        if (reason == why) return told;
    return kUnreadableMessage;
}
}  // namespace

// The art is registered before the screen is set up. The screen object is handed over once and
// used again for later visits, which is why enter resets its state.
void installLoadScreen(game::Game& root) {
    registerLoadScreenArt();
    root.screens.setScreen(kFrame, std::make_unique<LoadScreen>());
}

// Looks the part up afresh on each call and throws when the panel or clip is missing. Callers can
// therefore use the result without testing for null.
platform::MovieClipPtr LoadScreen::part(const std::string& name) const {
    if (!root_ || !root_->clips.createPlay)
        throw std::runtime_error("the load screen has no panel");
    auto clip =
        std::dynamic_pointer_cast<platform::MovieClip>(root_->clips.createPlay->requireChild(name));
    if (!clip) throw std::runtime_error(name + " is not a clip");
    return clip;
}

void LoadScreen::enter(game::Game& root) {
    root_ = &root;
    tamam = false;
    pending_ = false;
    leaving_ = false;
    // An earlier visit may have ended with the watcher still running, for example when the player
    // left while a picture was loading.
    frames_.removeEventListener(Event::ENTER_FRAME, this, &LoadScreen::watchPicture);
    part("hammermaske")->setVisible(false);
    part("notOK")->setVisible(false);
    makeComponents();

    messageText_ = platform::make<platform::TextField>();
    messageText_->setName("loadtxt");
    messageText_->setX(kMessageX);
    messageText_->setY(kMessageY);
    messageText_->setWidth(kMessageWidth);
    // A provisional height: showMessage sets the real one from the text, beginning with the empty
    // message below, which also hides the card behind it.
    messageText_->setHeight(60);
    messageText_->setSize(17);
    messageText_->setTextColor(0x2B3A55);
    messageText_->setAlign(platform::TextField::Align::Center);
    messageText_->setMultiline(true);
    messageText_->setWordWrap(true);
    root.clips.createPlay->addChild(messageText_);
    showMessage("");

    if (root.screens.fromWhere == 8) root.sound.fadeMusicOut();
    // The panel comes in from the right after frame 2 and from the left after frames 7 and 8. The
    // touch listeners are handed over as a callback instead of being added here.
    root.screens.enterScreen({.panel = root.clips.createPlay,
                      .startX = {{2, kOffRight}, {7, kOffLeft}, {8, kOffLeft}},
                      .setEvents = [this] { setEvents6(); }});
}

// Replaces the decoder, gallery and loader with new ones and listens to them. The assignments
// destroy the old objects, so an unfinished job can no longer reach this screen. For the same
// reason it must not be called from a handler of one of these objects, which would destroy the
// sender in the middle of its event.
void LoadScreen::makeComponents() {
    decoder_ = std::make_unique<platform::BarcodeDecoder>();
    decoder_->addEventListener(platform::BarcodeEvent::SUCCESS, this, &LoadScreen::_decoderEvt);
    decoder_->addEventListener(platform::BarcodeEvent::FAIL, this, &LoadScreen::_decoderEvt_fail);
    mediaSource_ = std::make_unique<platform::CameraRoll>();
    mediaSource_->addEventListener(platform::MediaEvent::SELECT, this, &LoadScreen::imageSelected);
    mediaSource_->addEventListener(Event::CANCEL, this, &LoadScreen::browseCanceled);
    imageLoader_ = std::make_unique<platform::Loader>();
    imageLoader_->contentLoaderInfo().addEventListener(Event::COMPLETE, this,
                                                       &LoadScreen::imageLoaded);
    imageLoader_->contentLoaderInfo().addEventListener(platform::IOErrorEvent::IO_ERROR, this,
                                                       &LoadScreen::imageLoadFailed);
}

void LoadScreen::setEvents6() {
    part("package1")->addEventListener(TouchEvent::TOUCH_BEGIN, this, &LoadScreen::packageClick16);
    part("package2")->addEventListener(TouchEvent::TOUCH_BEGIN, this, &LoadScreen::packageClick26);
    part("package3")->addEventListener(TouchEvent::TOUCH_BEGIN, this, &LoadScreen::packageClick36);
    part("close_mc")->addEventListener(TouchEvent::TOUCH_BEGIN, this, &LoadScreen::closeDown6);
    part("notOK")->addEventListener(TouchEvent::TOUCH_BEGIN, this, &LoadScreen::notOk1);
}

// Mirrors setEvents6 line by line: a listener added there and not removed here would stay on the
// panel's clip after the screen is left.
void LoadScreen::removeEvents6() {
    const std::string begin = TouchEvent::TOUCH_BEGIN;
    part("package1")->removeEventListener(begin, this, &LoadScreen::packageClick16);
    part("package2")->removeEventListener(begin, this, &LoadScreen::packageClick26);
    part("package3")->removeEventListener(begin, this, &LoadScreen::packageClick36);
    part("close_mc")->removeEventListener(begin, this, &LoadScreen::closeDown6);
    part("notOK")->removeEventListener(begin, this, &LoadScreen::notOk1);
}

void LoadScreen::packageClick16(TouchEvent&) {
    // Set first, so that a picture answering while the panel slides away is ignored by
    // accepting().
    leaving_ = true;
    root_->screens.leaveScreen({.fromWhere = kFrame,
                        .removeEvents = [this] { removeEvents6(); },
                        .panel = root_->clips.createPlay,
                        .panelX = kOffLeft,
                        .toFrame = 7,
                        .pressEffect = part("package1")->child<platform::MovieClip>("arkaEfekt"),
                        .pressEffectFrame = 2});
    root_->progress.selectFirstPack();
}

void LoadScreen::closeDown6(TouchEvent&) {
    leaving_ = true;
    root_->screens.leaveScreen({.fromWhere = kFrame,
                        .removeEvents = [this] { removeEvents6(); },
                        .panel = root_->clips.createPlay,
                        .panelX = kOffRight,
                        .toFrame = 2,
                        .pressEffect = part("close_mc")->child<platform::MovieClip>("arkaEfekt"),
                        .pressEffectFrame = 1});
}

void LoadScreen::packageClick26(TouchEvent&) {
    root_->sound.clickEffect();
    if (auto effect = part("package2")->child<platform::MovieClip>("arkaEfekt"))
        effect->gotoAndPlay(2);
    // The click sound and effect have already played, so the button still responds to the tap
    // where the gallery is not supported.
    if (!platform::CameraRoll::supportsBrowseForImage()) return;
    // One request at a time: taps while a picture is on its way do nothing.
    if (pending_) return;
    // Set before the gallery is asked, because accepting() turns away answers while no request is
    // open.
    pending_ = true;
    showMessage("");
    mediaSource_->requestPermission();
    mediaSource_->browseForImage();
    picked_ = false;
    // The waiting time starts here. It starts again when a picture is chosen, and keeps restarting
    // while the picker is open.
    waitingSinceMs_ = platform::getTimer();
    frames_.addEventListener(Event::ENTER_FRAME, this, &LoadScreen::watchPicture);
}

void LoadScreen::packageClick36(TouchEvent&) {
    root_->sound.clickEffect();
    if (auto effect = part("package3")->child<platform::MovieClip>("arkaEfekt"))
        effect->gotoAndPlay(2);
    if (!platform::Camera::isSupported()) showMessage(kNoCameraMessage);
}

void LoadScreen::notOk1(TouchEvent&) {
    part("hammermaske")->setVisible(false);
    part("notOK")->setVisible(false);
}

// The gate for late events. An answer counts while a request is open, the player has not begun to
// leave and the timeline still stands on this screen's frame.
bool LoadScreen::accepting() const {
    return root_ && pending_ && !leaving_ && root_->timeline.currentFrame() == kFrame;
}

// Ends a request that did not lead to a level. Clearing pending_ shuts out its late events and
// lets the next tap on package2 start a new one; an empty message simply hides the card.
void LoadScreen::finishRequest(const std::string& message) {
    pending_ = false;
    frames_.removeEventListener(Event::ENTER_FRAME, this, &LoadScreen::watchPicture);
    showMessage(message);
}

void LoadScreen::imageSelected(platform::MediaEvent& e) {
    if (!accepting()) return;
    showMessage(kLookingMessage);
    // From here on a timeout is blamed on the picture, not on the gallery. The clock starts anew
    // so that loading gets the full waiting time.
    picked_ = true;
    waitingSinceMs_ = platform::getTimer();
    imageLoader_->loadFilePromise(e.data);
}

void LoadScreen::watchPicture(Event&) {
    // The request may have ended by another route, such as the player leaving, so the watcher
    // removes itself.
    if (!accepting()) {
        frames_.removeEventListener(Event::ENTER_FRAME, this, &LoadScreen::watchPicture);
        return;
    }
    // The player may take any time to choose.
    if (mediaSource_->pickerOpen()) waitingSinceMs_ = platform::getTimer();
    // While the picker is open the start time keeps moving up to now and the difference stays near
    // zero, so the limit counts from the moment it closes.
    if (platform::getTimer() - waitingSinceMs_ < kPictureWaitMs) return;
    // A read stuck on its file or folder holds its worker, not the screen: its answer, should it
    // ever come, goes to components no longer listened to.
    platform::trace(picked_ ? "picked picture" : "gallery listing", "given up after",
                    kPictureWaitMs, "ms");
    // New components come before the message, so the next tap does not meet a gallery or loader
    // that is still stuck.
    makeComponents();
    finishRequest(picked_ ? kTooSlowMessage : kGalleryTooSlowMessage);
}

void LoadScreen::browseCanceled(Event&) {
    if (!accepting()) return;
    finishRequest("");
}

void LoadScreen::imageLoaded(Event&) {
    if (!accepting()) return;
    const auto& picture = imageLoader_->content();
    // A load can complete without giving a picture. The player is then told that no level was
    // found.
    if (!picture) return finishRequest(kNoLevelMessage);
    // Transparent parts of the picture come out white.
    auto bitmap = std::make_shared<platform::BitmapData>(picture->width(), picture->height(), true,
                                                         0xFFFFFFFF);
    bitmap->draw(*picture);
    decoder_->decodeFromBitmapData(bitmap);
    // The two decoder handlers ignore answers until this is set. It is set after the decode call,
    // so an answer has to arrive once that call has returned. It stays set until the next enter.
    tamam = true;
}

void LoadScreen::imageLoadFailed(platform::IOErrorEvent& e) {
    if (!accepting()) return;
    // The error's text carries the loader's reason, which readRefusal turns into words for the
    // player.
    finishRequest(readRefusal(e.text));
}

void LoadScreen::_decoderEvt_fail(platform::BarcodeEvent& e) {
    if (!accepting() || !tamam) return;
    // Being too busy to search says nothing about the picture, so it gets its own message; other
    // failures count as no level found.
    finishRequest(e.data == platform::kTooBusyToSearch ? kTooBusyMessage : kNoLevelMessage);
}

void LoadScreen::_decoderEvt(platform::BarcodeEvent& e) {
    if (!accepting() || !tamam) return;
    // A photo may hold other codes beside the card's (a web address on a poster): the first that
    // holds a level is played; else a broken level is told before no level at all.
    std::vector<std::string> found = e.all;
    // Without a list, the single result is tried, so the loop below runs at least once.
    if (found.empty()) found.push_back(e.data);
    levels::SharedLevelRead read;
    std::optional<levels::SharedLevelRead> broken;
    // After the loop, read holds the first good level or else the last refusal. The first broken
    // level is kept apart because a later text would overwrite it: for a web address, a broken
    // level and another address, the player hears about the broken level.
    for (const std::string& text : found) {
        read = levels::readSharedLevel(text);
        if (read) break;
        platform::trace("level card refused:", read.detail);
        if (read.kind == levels::SharedLevelRead::Kind::BrokenLevel && !broken) broken = read;
    }
    if (!read) {
        finishRequest(broken ? kBrokenLevelPrefix + broken->refusal + "."
                             : std::string(kNoLevelMessage));
        return;
    }
    // Closes the request by hand instead of through finishRequest, since the screen is now
    // leaving: leaving_ must be set as well.
    pending_ = false;
    frames_.removeEventListener(Event::ENTER_FRAME, this, &LoadScreen::watchPicture);
    leaving_ = true;
    showMessage("");
    // The loop stopped on a good read, so the level can be taken out of it here. No tap leads to
    // this exit, and it asks for no click.
    root_->screens.leaveScreen({.fromWhere = kFrame,
                                .removeEvents = [this] { removeEvents6(); },
                                .panel = root_->clips.createPlay,
                                .panelX = kOffLeft,
                                .toFrame = 8,
                                .click = false,
                                .sharedLevel = *read.level});
}

std::string LoadScreen::message() const {
    // Before the first enter there is no field yet, and the answer is an empty text.
    return messageText_ ? messageText_->text() : std::string();
}

void LoadScreen::showMessage(const std::string& text) {
    if (!messageText_) return;
    messageText_->setText(text);
    // The field and its card fit the text, however many lines it is set in.
    const double height = messageText_->textHeight() + 2 * platform::TextField::kGutter;
    // The height is measured after the text is set, because wrapping decides the number of lines.
    // The gutter counts twice, for top and bottom.
    messageText_->setHeight(height);
    if (!root_ || !root_->clips.createPlay) return;
    auto card = root_->clips.createPlay->child<platform::MovieClip>("messageCard");
    if (!card) return;
    card->setVisible(!text.empty());
    auto face = card->child<platform::Shape>("face");
    // The shape is made once per card and found by its name afterwards, so repeated messages do
    // not pile up children.
    if (!face) {
        face = platform::make<platform::Shape>();
        face->setName("face");
        card->addChild(face);
    }
    // The old drawing is cleared first; otherwise a tall card from a long message would still show
    // behind a shorter one.
    face->graphics().clear();
    drawMessageCard(face->graphics(), height);
}

}  // namespace editor
