/*
 * Steers a running game to a level and plays it with swipes, reading the results from the game's
 * own board. Each step sets something off, by a frame change, a tap or a swipe, and then advances
 * the game until a condition shows or a frame limit runs out. The order is the menu first, then a
 * pack level or a gallery card, then moves, then the wait for the win. Most waits that run out are
 * reported as false, while a missing screen, picker or board throws. The session keeps no state
 * besides the driver, and looks the root and board up again in each call.
 */
#include "ReplaySession.h"

#include "editor/load/LoadScreen.h"
#include "platform/media/GalleryPicker.h"
#include "shell/MainTimeline.h"

#include <sstream>
#include <stdexcept>

namespace replay {

namespace {
constexpr platform::Point kSwipeStart{240, 380};  // inside the board's band of the stage
constexpr int kIntroFrames = 600;
constexpr int kSlideFrames = 90;
constexpr int kWinFrames = 400;
constexpr int kScreenFrames = 120;  // a screen's slide, with room to spare
constexpr int kDecodeFrames = 300;

// The reference stays good only while the driver keeps its root, so callers fetch it anew instead
// of storing it.
shell::MainTimeline& rootOf(platform::GameDriver& driver) {
    auto root = driver.rootAs<shell::MainTimeline>();
    if (!root) throw std::runtime_error("the game's root is not the root timeline");
    return *root;
}
}  // namespace

// Moves must be separated: "++,--" gives two moves, but "++--" is read as one word and refused.
// Text without a word gives an empty list, which is not the same as the empty optional for a bad
// move.
std::optional<std::vector<std::string>> parseMoves(const std::string& text) {
    std::string spaced = text;
    for (char& c : spaced)
        if (c == ',') c = ' ';
    std::istringstream in(spaced);
    std::vector<std::string> moves;
    for (std::string move; in >> move;) {
        if (move != "++" && move != "--" && move != "+-" && move != "-+") return std::nullopt;
        moves.push_back(move);
    }
    return moves;
}

std::string describe(int number, const std::string& direction, const MoveResult& r) {
    std::ostringstream out;
    out << number << ' ' << direction << ": ";
    // A blocked move changed nothing, so position and count are left out.
    if (r.blocked)
        out << "blocked";
    else
        out << "on " << r.on[0] << ',' << r.on[1] << ',' << r.on[2] << ", " << r.cubesLeft
            << (r.cubesLeft == 1 ? " cube left" : " cubes left");
    return out.str();
}

// Throws instead of returning null, so a wait that polls playable() also ends with an exception
// when there is no board.
game::BoardState& Session::state() {
    auto& root = rootOf(driver_);
    if (!root.board) throw std::runtime_error("the game has no play board");
    return *root.board;
}

bool Session::reachMenu() {
    auto& root = rootOf(driver_);
    // The menu has settled once its play button listens.
    return driver_.stepUntil(
        [&] {
            return root.currentFrame() == 2 && root.clips.playButton &&
                   root.clips.playButton->hasEventListener(platform::TouchEvent::TOUCH_BEGIN);
        },
        900);
}

bool Session::open(int pack, int level) {
    auto& root = rootOf(driver_);
    // The rate prompt's dialog would cover the board after the first level end.
    root.saved.savedFile->data()["rated"] = true;
    // The level and the screen the player came from are set before the frame change, so that they
    // are in place when frame 4 opens.
    root.progress.placeAt(pack, level, level);
    root.screens.fromWhere = 4;
    root.gotoAndStop(4);
    return driver_.stepUntil([&] { return playable(); }, kIntroFrames);
}

// The board takes swipes only when all three flags are clear.
bool Session::playable() {
    return !state().oyunhazir() && !state().loadagirdi() && !state().passnew();
}

void Session::tapMiddle(const platform::DisplayObjectPtr& object) {
    driver_.tapMiddle(object);
}

std::optional<std::string> Session::openCard(const std::filesystem::path& picture) {
    std::error_code ec;
    // The name is fixed, so a second PNG card overwrites the first as card.png instead of piling
    // up in the gallery.
    const auto copy = driver_.galleryFolder() / ("card" + picture.extension().string());
    std::filesystem::copy_file(picture, copy, std::filesystem::copy_options::overwrite_existing,
                               ec);
    if (ec)
        throw std::runtime_error("cannot copy " + picture.string() + " into the gallery: " +
                                 ec.message());
    return openNewestCard();
}

std::optional<std::string> Session::openNewestCard() {
    auto& root = rootOf(driver_);
    root.saved.savedFile->data()["rated"] = true;
    root.screens.fromWhere = 2;
    root.gotoAndStop(6);
    // The panel slides in, and x reaching 0 marks its arrival.
    if (!driver_.stepUntil([&] { return root.clips.createPlay && root.clips.createPlay->x() == 0; },
                           kScreenFrames))
        throw std::runtime_error("the load screen did not open");
    driver_.step();
    auto* screen = dynamic_cast<editor::LoadScreen*>(root.screens.screen(6));
    if (!screen) throw std::runtime_error("the game has no load screen");

    tapMiddle(driver_.require("createPlay.package2"));
    // Looks the picker up on each call, since it is on the stage only once the tap has opened it.
    auto picker = [&] {
        return driver_.stage().child<platform::Sprite>(platform::kGalleryPickerName);
    };
    if (!driver_.stepUntil([&] { return picker() != nullptr; }, 10))
        throw std::runtime_error("the gallery picker did not open");
    auto photo = picker()->child<platform::Sprite>("card")->getChildByName("photo0");
    if (!photo) throw std::runtime_error("the gallery shows no picture");
    tapMiddle(photo);
    // The newest picture is the one just copied.
    driver_.stepUntil([&] { return root.currentFrame() == 8 || !screen->requestPending(); },
                      kDecodeFrames);
    // An accepted level clears the message and slides the panel out to frame 8.
    if (root.currentFrame() != 8 && !screen->message().empty()) return screen->message();
    // With no message the level was accepted, and the panel may still be sliding out, so frame 8
    // gets some more time.
    if (!driver_.stepUntil([&] { return root.currentFrame() == 8; }, kScreenFrames))
        throw std::runtime_error("the load screen gave no answer");
    if (!driver_.stepUntil([&] { return playable(); }, kIntroFrames))
        throw std::runtime_error("the shared level did not become playable");
    return std::nullopt;
}

// Returns false if there is no play layer, if the button does not show within 120 frames, or if
// frame 6 does not come back in another 120.
bool Session::closeToLoadScreen() {
    auto& root = rootOf(driver_);
    auto layer = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(root.clips.levelPlay);
    if (!layer) return false;
    // A player taps the button once it shows (it fades in with the board).
    const auto close = layer->requireChild("close_mc");
    if (!driver_.stepUntil([&] { return close->visible() && close->alpha() > 0; }, kScreenFrames))
        return false;
    tapMiddle(close);
    return driver_.stepUntil([&] { return root.currentFrame() == 6; }, kScreenFrames);
}

// The direction needs two characters, x sign then y sign, as parseMoves() ensures. "+-" swipes
// from 240,380 to 270,360.
MoveResult Session::play(const std::string& direction) {
    game::BoardState& s = state();
    // Position and counts are copied before the swipe, because s refers to the live board and
    // shows the new values afterwards.
    const game::Konum before = s.masterKonum();
    const size_t cubesBefore = s.kalanKutular().size(), specialsBefore = s.kalanKutular_2().size();
    const double dx = direction[0] == '+' ? 30 : -30;
    const double dy = direction[1] == '+' ? 20 : -20;
    driver_.swipe(kSwipeStart, {kSwipeStart.x + dx, kSwipeStart.y + dy});
    MoveResult r;
    // All three must be unchanged: a move that took a cube away is not blocked, even if the
    // position reads the same.
    r.blocked = s.masterKonum() == before && s.kalanKutular().size() == cubesBefore &&
                s.kalanKutular_2().size() == specialsBefore;
    if (!r.blocked) {
        auto& root = rootOf(driver_);
        auto undo =
            root.clips.levelPlay
                ? std::dynamic_pointer_cast<platform::DisplayObjectContainer>(root.clips.levelPlay)
                      ->getChildByName("undo_mc")
                : nullptr;
        // The slide's end shows the undo button again.
        if (undo) driver_.stepUntil([&] { return undo->visible(); }, kSlideFrames);
    }
    r.on = s.masterKonum();
    // Counts only the first of the two lists compared above, so the specials are not in it.
    r.cubesLeft = s.kalanKutular().size();
    return r;
}

bool Session::nextLevelReady() {
    // Meant to follow won(), which returns true with passnew() set; the wait lasts until that flag
    // and loadagirdi() are clear. Unlike playable(), it does not look at oyunhazir().
    return driver_.stepUntil(
        [&] { return !state().loadagirdi() && !state().passnew(); }, kIntroFrames);
}

bool Session::won() {
    game::BoardState& s = state();
    // Gives the win sequence up to 400 frames; false means that the flag did not come in that
    // time.
    return driver_.stepUntil([&] { return s.passnew(); }, kWinFrames);
}

}  // namespace replay
