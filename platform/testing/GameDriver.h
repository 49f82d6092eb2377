#pragma once
// Drives a game root headless for scenario tests: a temporary data folder, frames on the virtual
// clock, touches at stage coordinates, objects found by instance path, PNGs of the stage, and the
// trace lines the game wrote.
//
//   GameDriver game(makeGameRoot);
//   game.stepUntil([&] { return game.find("levelPlay.undo_mc") != nullptr; });
//   game.tap({240, 400});
//   auto main = game.rootAs<MainTimeline>();
//
// A trace line that begins with "Error:" (a handler or frame script that threw) fails the running
// test, unless the test said it expects it:
//
//   auto expected = game.expectErrorTrace("cannot open");  // allowed while `expected` lives
#include "platform/Runtime.h"
#include "platform/display/DisplayObjectContainer.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// One driver at a time (it owns the runtime, and with it the run's state and trace output).
class GameDriver {
public:
    using RootFactory = std::function<DisplayObjectPtr()>;
    using TraceHandler = std::function<void(const std::string&)>;
    // Fails the running GoogleTest test with the line.
    static void failTheTest(const std::string& line);

    // Makes an empty temporary data folder (gallery inside it), then the runtime with its folders
    // pointed there, then the root (so the root opens its saved state there) and puts the root
    // on the stage.
    explicit GameDriver(const RootFactory& makeRoot);
    // Same, with the data folder given by the test (kept on exit; for saves set up beforehand).
    // `onUnexpectedError` is what an "Error:" trace line that no guard expects does; a tool that
    // judges traces itself passes an empty function.
    GameDriver(const RootFactory& makeRoot, const std::filesystem::path& dataFolder,
               TraceHandler onUnexpectedError = failTheTest);
    // Ends the run and removes the temporary data folder.
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    Runtime& runtime() { return *runtime_; }
    Stage& stage() { return runtime_->stage(); }
    DisplayObjectPtr root() const { return runtime_->root(); }
    // The root as its own class, or null when it is not a T.
    template <class T>
    std::shared_ptr<T> rootAs() const {
        return std::dynamic_pointer_cast<T>(root());
    }

    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    const std::filesystem::path& galleryFolder() const { return galleryFolder_; }

    // Runs frames on the virtual clock. Before each frame the media work of earlier frames is
    // waited for (see stepHeadless), unless the test holds it (holdBackgroundWork).
    void step(int frames = 1);
    // Steps until `condition` holds (checked before each frame); false if it still does not
    // after `maxFrames`.
    bool stepUntil(const std::function<bool()>& condition, int maxFrames = 600);

    // Touch input at stage coordinates; each call takes effect in one frame.
    void touchBegin(Point p);
    void touchMove(Point p);
    void touchEnd(Point p);
    // Begin and end at one point.
    void tap(Point p);
    // A tap on the middle of an object, where it is drawn on the stage.
    void tapMiddle(const DisplayObjectPtr& object);
    // Begin at `from`, `moves` moves spread evenly up to `to` (one a frame), end at `to`.
    void drag(Point from, Point to, int moves = 10);
    // A quick drag: a flick of a few frames.
    void swipe(Point from, Point to) { drag(from, to, 3); }

    // Keyboard input to the focused field, one frame each: typed text, and control keys by code
    // (8 backspace, 13 enter).
    void typeText(const std::string& utf8);
    void pressKey(int keyCode);

    // The object at an instance path from the root ("levelPlay.undo_mc"), or null. An empty path
    // is the root.
    DisplayObjectPtr find(const std::string& path) const;
    template <class T>
    std::shared_ptr<T> findAs(const std::string& path) const {
        return std::dynamic_pointer_cast<T>(find(path));
    }
    // Like find, but a missing object is an error that names the part of the path not found.
    DisplayObjectPtr require(const std::string& path) const;

    // Draws the stage at `scale` and writes it as a PNG; false when it cannot be written.
    bool writePng(const std::filesystem::path& file, double scale = 1);
    // Pictures for a person to look at: written at scale 2 as `name`.png into the folder that
    // GAME_LOOK_DIR names, and nowhere when it is unset. The one way tests and tools keep their
    // pictures.
    static std::optional<std::filesystem::path> lookDir();
    void writeLookPng(const std::string& name);

    // Allows "Error:" trace lines that contain `part` while the returned guard lives; the guard
    // fails the test when it ends without having seen one. It may outlive the driver.
    class ExpectedErrorTrace {
    public:
        ExpectedErrorTrace(GameDriver& driver, std::string part);
        ~ExpectedErrorTrace();
        ExpectedErrorTrace(const ExpectedErrorTrace&) = delete;
        ExpectedErrorTrace& operator=(const ExpectedErrorTrace&) = delete;
        int seen() const { return seen_; }

    private:
        friend class GameDriver;
        GameDriver* driver_;  // null once the driver has ended
        std::string part_;
        int seen_ = 0;
    };
    [[nodiscard]] ExpectedErrorTrace expectErrorTrace(std::string part) {
        return ExpectedErrorTrace(*this, std::move(part));
    }
    static bool isErrorTrace(const std::string& line) { return line.rfind("Error:", 0) == 0; }

    // Trace lines written since the driver started (or since clearTraces).
    const std::vector<std::string>& traces() const { return traces_; }
    bool traced(const std::string& part) const;
    void clearTraces() { traces_.clear(); }

private:
    void start(const RootFactory& makeRoot);
    // Follows the path from the root; on a miss, `missing` gets the path up to the missing part.
    DisplayObjectPtr walk(const std::string& path, std::string* missing) const;

    // Keeps the line, and judges it when it reports an error.
    void receiveTrace(std::string line);

    std::filesystem::path dataFolder_, galleryFolder_;
    bool ownsDataFolder_ = false;
    std::vector<std::string> traces_;
    std::vector<ExpectedErrorTrace*> expected_;  // the live guards, newest last
    TraceHandler unexpectedErrorTrace_ = failTheTest;
    std::unique_ptr<Runtime> runtime_;
};

}  // namespace platform
