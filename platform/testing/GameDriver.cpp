/*
 * Runs a game root headless for tests. Both constructors settle the data folder and then share
 * start, which builds the runtime, hooks up the trace sink, points storage at the folder and only
 * then makes the root. Each touch or key method hands one event to the runtime and steps a frame,
 * so its effect is there on return. Trace lines arrive in receiveTrace, which matches error lines
 * against the live guards. Driver and guards point at each other, so whichever ends first detaches
 * itself from the other.
 */
#include "platform/testing/GameDriver.h"

#include "platform/Trace.h"
#include "platform/backend/Headless.h"
#include "platform/backend/Services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace platform {

namespace {

std::filesystem::path makeTemporaryFolder() {
    // mkdtemp replaces the six X's in place, so the pattern must be a writable string and
    // afterwards holds the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "cubegame-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary data folder in " +
                                 std::filesystem::temp_directory_path().string());
    return pattern;
}

}  // namespace

GameDriver::GameDriver(const RootFactory& makeRoot) {
    dataFolder_ = makeTemporaryFolder();
    ownsDataFolder_ = true;
    start(makeRoot);
}

GameDriver::GameDriver(const RootFactory& makeRoot, const std::filesystem::path& dataFolder,
                       TraceHandler onUnexpectedError)
    : unexpectedErrorTrace_(std::move(onUnexpectedError)) {
    dataFolder_ = dataFolder;
    start(makeRoot);
}

void GameDriver::start(const RootFactory& makeRoot) {
    galleryFolder_ = dataFolder_ / "gallery";
    runtime_ = std::make_unique<Runtime>();  // a new run: fresh state, silent mixer
    // Set before the root is made, so error lines from its construction are judged too. No guard
    // can exist yet, so such a line goes straight to unexpectedErrorTrace_.
    setTraceSink([this](const std::string& line) { receiveTrace(line); });
    std::string error;
    if (!useDataFolders({dataFolder_, galleryFolder_}, &error)) throw std::runtime_error(error);
    runtime_->setRoot(makeRoot());
}

GameDriver::~GameDriver() {
    // Goes first, so that whatever the runtime still does while ending finds the folder and the
    // guard list in place.
    runtime_.reset();  // ends the run, its trace sink with it
    // A guard may outlive the driver; the null keeps its destructor from reaching into a list that
    // is gone.
    for (ExpectedErrorTrace* guard : expected_) guard->driver_ = nullptr;
    if (ownsDataFolder_) {
        // The error_code form reports a failed removal without throwing, which a destructor must
        // not do.
        std::error_code ec;
        std::filesystem::remove_all(dataFolder_, ec);
    }
}

void GameDriver::step(int frames) {
    for (int i = 0; i < frames; ++i) stepHeadless(*runtime_);
}

bool GameDriver::stepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        stepHeadless(*runtime_);
    }
    // The last frame may have brought the condition about, so it is checked once more. With
    // maxFrames 0 this is the only check and no frame runs.
    return condition();
}

void GameDriver::touchBegin(Point p) {
    runtime_->touch(TouchPhase::Begin, p.x, p.y);
    step();
}

void GameDriver::touchMove(Point p) {
    runtime_->touch(TouchPhase::Move, p.x, p.y);
    step();
}

void GameDriver::touchEnd(Point p) {
    runtime_->touch(TouchPhase::End, p.x, p.y);
    step();
}

void GameDriver::tap(Point p) {
    touchBegin(p);
    touchEnd(p);
}

void GameDriver::drag(Point from, Point to, int moves) {
    touchBegin(from);
    for (int i = 1; i <= moves; ++i) {
        // From x 0 to 100 with 10 moves, the moves land on 10, 20 and so on to 100, so the last is
        // already at `to`. Begin and end add a frame each, 12 in total. With 0 moves the loop is
        // skipped and nothing is divided.
        double t = double(i) / moves;
        touchMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    touchEnd(to);
}

void GameDriver::typeText(const std::string& utf8) {
    // Key code 0 goes with typed text; pressKey does the reverse and sends a code with empty text.
    runtime_->key(0, utf8);
    step();
}

void GameDriver::pressKey(int keyCode) {
    runtime_->key(keyCode, "");
    step();
}

DisplayObjectPtr GameDriver::walk(const std::string& path, std::string* missing) const {
    DisplayObjectPtr at = root();
    if (path.empty()) return at;
    for (size_t start = 0; at;) {
        // The min turns "no more dots" into the path's end. For "levelPlay.undo_mc" dot is 9, then
        // 17, which is the whole length and ends the loop.
        size_t dot = std::min(path.find('.', start), path.size());
        std::string name = path.substr(start, dot - start);
        auto* container = dynamic_cast<DisplayObjectContainer*>(at.get());
        // An empty name, as in "a..b" or "a.", is a miss, and so is a name below an object that is
        // not a container.
        at = container && !name.empty() ? container->getChildByName(name) : nullptr;
        if (!at && missing) *missing = path.substr(0, dot);
        if (dot == path.size()) break;
        start = dot + 1;
    }
    return at;
}

DisplayObjectPtr GameDriver::find(const std::string& path) const { return walk(path, nullptr); }

DisplayObjectPtr GameDriver::require(const std::string& path) const {
    std::string missing;
    if (auto found = walk(path, &missing)) return found;
    throw std::runtime_error("no display object at '" + path + "': '" + missing + "' not found");
}

bool GameDriver::writePng(const std::filesystem::path& file, double scale) {
    return writeStagePng(stage(), scale, file.string());
}

void GameDriver::tapMiddle(const DisplayObjectPtr& object) {
    // Bounds are taken in the stage's coordinates because touches are given in them.
    const Rectangle b = object->getBounds(&stage());
    tap({b.x + b.width / 2, b.y + b.height / 2});
}

std::optional<std::filesystem::path> GameDriver::lookDir() {
    const char* dir = std::getenv("GAME_LOOK_DIR");
    // An empty variable counts as unset.
    if (!dir || !*dir) return std::nullopt;
    std::filesystem::path folder(dir);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

void GameDriver::writeLookPng(const std::string& name) {
    if (auto dir = lookDir()) writePng(*dir / (name + ".png"), 2);
}

void GameDriver::failTheTest(const std::string& line) {
    ADD_FAILURE() << "unexpected trace: " << line;
}

void GameDriver::receiveTrace(std::string line) {
    if (isErrorTrace(line)) {
        // Searched from the newest guard back, so when nested guards both match a line, only the
        // innermost counts it.
        auto expecting = std::find_if(expected_.rbegin(), expected_.rend(), [&](auto* guard) {
            return line.find(guard->part_) != std::string::npos;
        });
        if (expecting != expected_.rend())
            ++(*expecting)->seen_;
        else if (unexpectedErrorTrace_)
            unexpectedErrorTrace_(line);
    }
    // Error lines are kept as well, expected or not, so traced() finds them. The move comes last
    // because the checks above still read the line.
    traces_.push_back(std::move(line));
}

GameDriver::ExpectedErrorTrace::ExpectedErrorTrace(GameDriver& driver, std::string part)
    : driver_(&driver), part_(std::move(part)) {
    driver_->expected_.push_back(this);
}

GameDriver::ExpectedErrorTrace::~ExpectedErrorTrace() {
    if (driver_) std::erase(driver_->expected_, this);
    // Checked even when the driver has already ended, since the count lives in the guard itself.
    if (seen_ == 0) ADD_FAILURE() << "no trace \"Error: ...\" containing \"" << part_ << "\" came";
}

bool GameDriver::traced(const std::string& part) const {
    for (const auto& line : traces_)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace platform
