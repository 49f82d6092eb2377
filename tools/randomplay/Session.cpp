/*
 * Drives one headless game on a data folder of its own and turns logged inputs into touches, keys
 * and frames. Construction makes the folder, lets the caller fill it and then starts the game; a
 * restart builds a new driver on the same folder, so saved data carries over. Touches and keys
 * each advance the game by a frame, and the frame count runs on across restarts. The way home is
 * found by looking at the controls on the stage again after each tap, and its outcome is kept as a
 * flag for the caller to read.
 */
#include "tools/randomplay/Session.h"

#include "app/GameRoot.h"
#include "board/Confetti.h"
#include "tools/randomplay/Pictures.h"
#include "tools/randomplay/Controls.h"

#include <random>
#include <stdexcept>
#include <unistd.h>

namespace randomplay {

namespace {
constexpr int kPlayerPause = 90;  // frames a player takes between taps on the way back

std::filesystem::path makeFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "cubegame-randomplay-XXXXXX").string();
    // mkdtemp writes the name it chose over the six X's in place, so pattern holds the real path
    // afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a data folder");
    return pattern;
}

// The rfind call with position 0 is a prefix test: "button:ok" matches, "my button:ok" does not.
bool isWayBack(const std::string& name) {
    return name == "close_mc" || name == "notOK" || name == "cancel" ||
           name.rfind("button:", 0) == 0;
}
}  // namespace

Session::Session(uint64_t seed, std::function<void(Session&)> onStart,
                 std::function<void(Session&)> onStop,
                 const std::function<void(const std::filesystem::path&)>& prepare)
    : seed_(seed), onStart_(std::move(onStart)), onStop_(std::move(onStop)), folder_(makeFolder()) {
    // Must come before start(), so that the first start already finds the prepared data.
    if (prepare) prepare(folder_);
    start();
}

// The game is torn down before its folder is removed, so nothing of it still uses the files. The
// error_code overload keeps a failed removal from throwing out of the destructor.
Session::~Session() {
    root_.reset();
    driver_.reset();
    if (!keepFolder) {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
}

void Session::start() {
    root_.reset();
    driver_.reset();  // the old run ends before the new one begins
    // Confetti falls the same way in a replay.
    auto rng = std::make_shared<std::mt19937_64>(seed_ * 1000003 + uint64_t(starts_++));
    // The shared pointer keeps the generator alive inside the stored function. Its seed differs
    // per start: with seed 7 the first start uses 7000021 and the next 7000022.
    board::ConfettiShower::random() = [rng] {
        return std::uniform_real_distribution<double>(0, 1)(*rng);
    };
    // The checks judge every trace.
    driver_ = std::make_unique<platform::GameDriver>(makeGameRoot, folder_,
                                                     platform::GameDriver::TraceHandler{});
    root_ = driver_->rootAs<shell::MainTimeline>();
    if (!root_) throw std::runtime_error("the game's root is not the root timeline");
    active_ = true;
    if (onStart_) onStart_(*this);
}

void Session::step(int frames) {
    driver_->step(frames);
    frames_ += frames;
}

void Session::touch(platform::TouchPhase phase, platform::Point p, int pointId) {
    driver_->runtime().touch(phase, p.x, p.y, pointId);
    step(1);
}

void Session::apply(const Input& in) {
    using platform::TouchPhase;
    using K = Input::Kind;
    switch (in.kind) {
    case K::Tap:
        touch(TouchPhase::Begin, in.points[0]);
        touch(TouchPhase::End, in.points[0]);
        break;
    case K::Drag: {
        const platform::Point a = in.points[0], b = in.points[1];
        touch(TouchPhase::Begin, a);
        // At least one move, so the division below is never by zero. With number 4 the moves land
        // at 0.25, 0.5, 0.75 and 1 of the way, and the drag takes 6 frames with its begin and end.
        const int moves = std::max(1, in.number);
        for (int i = 1; i <= moves; ++i) {
            const double t = double(i) / moves;
            touch(TouchPhase::Move, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
        touch(TouchPhase::End, b);
        break;
    }
    case K::Path:
        touch(TouchPhase::Begin, in.points.front());
        for (size_t i = 1; i < in.points.size(); ++i) touch(TouchPhase::Move, in.points[i]);
        touch(TouchPhase::End, in.points.back());
        break;
    case K::Second: {
        const platform::Point a = in.points[0], b = in.points[1];
        // The second finger lands while the first is held, slides onto it by way of the midpoint
        // and lifts first.
        touch(TouchPhase::Begin, a);
        touch(TouchPhase::Begin, b, 1);
        touch(TouchPhase::Move, {(a.x + b.x) / 2, (a.y + b.y) / 2}, 1);
        touch(TouchPhase::Move, a, 1);
        touch(TouchPhase::End, a, 1);
        touch(TouchPhase::End, a);
        break;
    }
    case K::Text:
        driver_->runtime().key(0, in.text);
        step(1);
        break;
    case K::Key:
        driver_->runtime().key(in.number, "");
        step(1);
        break;
    case K::Deactivate:
    case K::Activate:
        // Remembered so that goHome() can wake a sleeping game before it taps.
        active_ = in.kind == K::Activate;
        driver_->runtime().activate(active_);
        step(1);
        break;
    case K::Wait: step(in.number); break;
    case K::Picture:
        if (!dropPicture(driver_->galleryFolder(), in.text, in.seed))
            throw std::runtime_error("cannot drop a picture of kind " + in.text);
        break;
    case K::Restart:
        // Called while the old game still exists; start() then destroys it.
        if (onStop_) onStop_(*this);
        start();
        break;
    case K::Home: goHome(); break;
    }
}

bool Session::atMenu() {
    if (root_->currentFrame() != 2 || !root_->clips.playButton) return false;
    for (const auto& child : stage().children())
        if (child != driver_->root()) return false;  // a dialog or picker is open
    for (const ShownControl& c : shownControls(stage()))
        if (c.control == root_->clips.playButton.get()) return reaches(stage(), c);
    return false;
}

platform::DisplayObject* Session::wayBack() {
    platform::DisplayObject* found = nullptr;
    // There is no break, so a later match replaces an earlier one; the result is the topmost only
    // while shownControls() lists from bottom to top.
    for (const ShownControl& c : shownControls(stage()))
        if (isWayBack(c.control->name()) && reaches(stage(), c)) found = c.control;
    return found;  // the topmost
}

void Session::goHome() {
    homeFailed_ = false;
    if (!active_) {
        driver_->runtime().activate(true);
        active_ = true;
        step(1);
    }
    // A round with a tap takes 92 frames (2 touches and the pause), so up to 40 rounds begin
    // within 3600 frames and the last may run past the deadline.
    const long long deadline = frames_ + kHomeFrames;
    while (frames_ < deadline) {
        if (atMenu()) return;
        if (platform::DisplayObject* back = wayBack()) {
            // The point is worked out before the first touch, and the control is not used after
            // it, since the tap may take it off the stage.
            const platform::Rectangle b = back->getBounds(&stage());
            const platform::Point middle{b.x + b.width / 2, b.y + b.height / 2};
            touch(platform::TouchPhase::Begin, middle);
            touch(platform::TouchPhase::End, middle);
            step(kPlayerPause);
        } else {
            step(30);
        }
    }
    // The last round may have reached the menu just as the time ran out, so look once more.
    homeFailed_ = !atMenu();
}

}  // namespace randomplay
