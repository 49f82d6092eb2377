// Opens a level on the play screen in a real window (a look at the board through the window
// backend, e.g. under Xvfb):
//   board_window SCREENSHOT.png [pack level [frames]]
#include "app/GameRoot.h"
#include "platform/Runtime.h"
#include "platform/backend/Services.h"
#include "platform/backend/SdlWindow.h"
#include "shell/MainTimeline.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: board_window SCREENSHOT.png [pack level [frames]]\n", stderr);
        return 2;
    }
    // A pack counts only together with a level: when a pack is given alone it is ignored, and pack
    // 1, level 1 opens.
    const int pack = argc > 3 ? std::atoi(argv[2]) : 1;
    const int level = argc > 3 ? std::atoi(argv[3]) : 1;
    platform::WindowSettings settings;
    settings.scale = 1;
    settings.frames = argc > 4 ? std::atol(argv[4]) : 330;
    settings.screenshot = argv[1];
    platform::SdlWindow::Status status;
    std::string error;
    auto window = platform::SdlWindow::open(settings, status, error);
    if (!window) {
        std::fprintf(stderr, "board_window: %s\n", error.c_str());
        // A missing display gets its own status, 77, which Automake-style harnesses read as a
        // skipped test; other failures to open give 1.
        return status == platform::SdlWindow::Status::NoDisplay ? 77 : 1;
    }
    // The folder name is fixed and nothing here empties it, so state saved by one run is still
    // there for the next.
    const auto data = std::filesystem::temp_directory_path() / "board_window_data";
    std::filesystem::create_directories(data);
    platform::Runtime runtime;
    if (!platform::useDataFolders({data, data / "gallery"}, &error)) {
        std::fprintf(stderr, "board_window: %s\n", error.c_str());
        return 1;
    }
    auto root = std::dynamic_pointer_cast<shell::MainTimeline>(makeGameRoot());
    runtime.setRoot(root);
    // The level is set before the jump to frame 4, the play screen, so that the board opens on it.
    root->progress.placeAt(pack, level, level);
    root->screens.fromWhere = 4;
    root->gotoAndStop(4);
    if (!window->run(runtime, error)) {
        std::fprintf(stderr, "board_window: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
