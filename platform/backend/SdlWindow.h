#pragma once
// The window backend: an SDL2 window showing the stage scaled show-all, a real millisecond
// clock, a steady 60 frames a second, and mouse, touch, keyboard and focus input.
#include "platform/Runtime.h"

#include <memory>
#include <string>

namespace platform {

struct WindowSettings {
    std::string title = "Cube Puzzle";
    double scale = 0;        // window size over the stage size; 0 fits the screen
    long frames = -1;        // posts a quit event after this many frames; -1: until closed
    std::string screenshot;  // on exit, a PNG of what the window shows
};

class SdlWindow {
public:
    enum class Status { Open, NoDisplay, Failed };

    // Opens the window; on failure `status` says why and `message` holds one line.
    static std::unique_ptr<SdlWindow> open(const WindowSettings& settings, Status& status,
                                           std::string& message);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Runs the frame loop until a quit event. False (with `message`) when the screenshot fails.
    bool run(Runtime& runtime, std::string& message);
    // Frames in which the stage was drawn and shown; a frame in which nothing on the stage or
    // the window changed is not drawn (input, sound and timers go on all the same).
    long framesPainted() const;

private:
    struct Impl;
    explicit SdlWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The key code a keyboard event carries for a non-text key (SDL key code in), 0 for keys that
// arrive as typed text or are not used.
int keyCodeForSdlKey(int sdlKey);

}  // namespace platform
