// cubegame: the window program, or a headless run for scripts and checks.
#include "app/GameRoot.h"
#include "app/Options.h"
#include "platform/Platform.h"
#include "platform/backend/Backends.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNoDisplay = 2;

int fail(const std::string& message, int status = kExitFailure) {
    std::fprintf(stderr, "cubegame: %s\n", message.c_str());
    return status;
}

// A start refused where a display is there: also told in a small window, as a player started
// from a launcher sees no terminal.
int refuse(const std::string& message) {
    const int status = fail(message);
    std::string told = message;
    // The cast comes first because toupper is undefined for negative values, which a plain char
    // can hold for non-ASCII bytes.
    told[0] = char(std::toupper(static_cast<unsigned char>(told[0])));
    platform::showStartRefusal(platform::WindowSettings{}.title, told + ".");
    return status;
}

// The order gives the precedence: a chosen data folder takes the gallery with it, so "--data-dir
// /tmp/a" uses /tmp/a/gallery, and an explicit gallery folder then overrides that.
bool setUpFolders(const app::Options& o, std::string& error) {
    platform::DataFolders folders = platform::defaultDataFolders();
    if (!o.dataDir.empty()) {
        folders.data = o.dataDir;
        folders.gallery = folders.data / "gallery";
    }
    if (!o.galleryDir.empty()) folders.gallery = o.galleryDir;
    return platform::useDataFolders(folders, &error);
}

int runHeadless(const app::Options& o) {
    std::string error;
    platform::Runtime runtime;
    if (!setUpFolders(o, error)) return fail(error);
    runtime.setRoot(makeGameRoot());
    platform::HeadlessSettings settings;
    // The parser leaves frames at -1 and scale at 0 when they are not given. Both have a meaning
    // for a window only, so a headless run puts 1 in their place.
    settings.frames = o.frames > 0 ? o.frames : 1;
    settings.screenshot = o.screenshot;
    settings.scale = o.scale > 0 ? o.scale : 1;
    if (!platform::runHeadless(runtime, settings, error)) return fail(error);
    return 0;
}

int runWindow(const app::Options& o) {
    platform::WindowSettings settings;
    settings.scale = o.scale;
    settings.frames = o.frames;
    settings.screenshot = o.screenshot;
    platform::SdlWindow::Status status;
    std::string error;
    // The window opens before the runtime and the folders are set up, so a start without a display
    // ends before either is touched. Being declared first, it is also destroyed after the runtime.
    auto window = platform::SdlWindow::open(settings, status, error);
    // Tested before the null window, since without a display refuse() would have nowhere to show
    // its message; this case goes to stderr with its own status.
    if (status == platform::SdlWindow::Status::NoDisplay)
        return fail("no display found; run under a desktop session, or use 'xvfb-run ./run', "
                    "or --headless",
                    kExitNoDisplay);
    if (!window) return refuse(error);
    platform::Runtime runtime;
    if (!setUpFolders(o, error)) {
        // Lets go of the game window before refuse() puts up its own small one.
        window.reset();
        return refuse(error);
    }
    runtime.setRoot(makeGameRoot());
    if (!window->run(runtime, error)) return fail(error);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = app::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    // Errors come before help: "--help --bogus" reports the unknown option and exits with 2
    // instead of printing the usage text.
    if (!parsed.error.empty())
        return fail(parsed.error + " (see cubegame --help)", kExitUsage);
    const app::Options& o = parsed.options;
    if (o.help) {
        std::fputs(app::usage().c_str(), stdout);
        return 0;
    }
    return o.headless ? runHeadless(o) : runWindow(o);
}
