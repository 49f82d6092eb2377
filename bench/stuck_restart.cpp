// Whether the game starts again after a run that ended with reads of its gallery stuck in the
// file system (a share that stopped answering; the stall is made by the file reads' test hook, as
// no share can be stopped here). Not a benchmark:
//
//   stuck_restart DIR GAME ROUNDS
//
// Each round: a run on the data folder DIR whose gallery holds pictures that hang from their
// first byte; the picker opened as the load screen opens it and, once a thumbnail's read hangs,
// its newest picture tapped and the run ended two frames later, as a player quits. While this process lives on with its stuck
// reads (as a process whose reads wait in the kernel does), GAME --headless --data-dir DIR is
// started, then a new run in this process; prints what each did. It uses only interfaces that
// earlier builds have, so the same file builds against them.
#include "platform/Runtime.h"
#include "platform/backend/Services.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/media/BackgroundWork.h"
#include "platform/media/CameraRoll.h"
#include "platform/media/FileReads.h"
#include "platform/media/GalleryPicker.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace platform;

// Steps frames, each after the work of the one before, until `done` or a minute has passed.
template <class Done>
bool stepUntil(Runtime& rt, Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done() && std::chrono::steady_clock::now() < end) {
        settleBackgroundWork();
        rt.step();
    }
    return done();
}

// The exit status of GAME started headless on the folder, and its first line on stderr.
std::pair<int, std::string> startGame(const std::string& game, const fs::path& dir) {
    const fs::path err = dir.string() + ".err";
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!std::freopen(err.c_str(), "w", stderr)) ::_exit(127);
        ::execl(game.c_str(), game.c_str(), "--headless", "--frames", "1", "--data-dir",
                dir.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::string line;
    std::ifstream in(err);
    std::getline(in, line);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, line};
}

// One round; false when the stalls could not be set up.
bool round(const fs::path& dir, const std::string& game) {
    const fs::path gallery = dir / "gallery";
    for (const auto& entry : fs::directory_iterator(gallery))
        file_reads::watch(entry.path(), 0);
    {
        Runtime rt;
        std::string error;
        if (!useDataFolders({dir, gallery}, &error)) {
            std::printf("first run refused: %s\n", error.c_str());
            return false;
        }
        CameraRoll roll;
        roll.browseForImage();
        auto tile = [&]() -> DisplayObjectPtr {
            auto picker = rt.stage().child<Sprite>(kGalleryPickerName);
            auto card = picker ? picker->child<Sprite>("card") : nullptr;
            return card ? card->getChildByName("photo0") : nullptr;
        };
        if (!stepUntil(rt, [&] { return tile() != nullptr; }) || !file_reads::untilStalled(1))
            return false;
        const Rectangle b = tile()->getBounds(&rt.stage());
        rt.touch(TouchPhase::Begin, b.x + b.width / 2, b.y + b.height / 2);
        rt.step();
        rt.touch(TouchPhase::End, b.x + b.width / 2, b.y + b.height / 2);
        rt.step();
        rt.step();
    }
    const int stuck = file_reads::stalled();
    const auto [status, line] = startGame(game, dir);
    std::string again;
    {
        Runtime rt;
        std::string error;
        again = useDataFolders({dir, gallery}, &error) ? "started" : "refused: " + error;
    }
    std::printf("run ended with %d reads stuck; the game started again: exit %d%s%s; a new run "
                "in this process: %s\n",
                stuck, status, line.empty() ? "" : ", ", line.c_str(), again.c_str());
    file_reads::forget();
    while (workersLeftAtTheEnd() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: stuck_restart DIR GAME ROUNDS\n", stderr);
        return 2;
    }
    const fs::path dir = fs::absolute(argv[1]);
    fs::create_directories(dir / "gallery");
    for (int i = 0; i < 12; ++i) {
        const fs::path file = dir / "gallery" / ("hangs-" + std::to_string(i) + ".png");
        if (!fs::exists(file)) std::ofstream(file) << "hangs before its first byte";
    }
    for (int i = 0; i < std::atoi(argv[3]); ++i)
        if (!round(dir, argv[2])) return 1;
    return 0;
}
