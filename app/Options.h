#pragma once
// The command line of cubegame.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    std::string dataDir;     // empty: the default data folder
    std::string galleryDir;  // empty: "gallery" inside the data folder
    double scale = 0;        // window scale factor; 0 picks one that fits the screen
    bool headless = false;
    long frames = -1;        // quit after this many frames; -1 runs until closed
    std::string screenshot;  // PNG of the last frame, written on exit
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is valid
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usage();

}  // namespace app
