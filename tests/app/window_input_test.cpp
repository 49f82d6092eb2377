#include "tests/app/PlaceholderRoot.h"
#include "platform/Trace.h"
#include "platform/backend/SdlWindow.h"
#include "platform/backend/ShowAll.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>

using namespace platform;

TEST(ShowAll, WindowOpensAtTheLargestScaleThatFitsAndKeepsAskedScalesOnScreen) {
    struct Case {
        double requested;
        int w, h;
        double expected;
    } cases[] = {
        {0, 3840, 2100, 0.92 * 2100 / 800},  // a 4K screen: larger than the stage
        {0, 1280, 984, 0.92 * 984 / 800},
        {0, 600, 900, 0.92 * 900 / 800},
        {2, 1280, 984, 0.92 * 984 / 800},    // asked for more than fits: kept on screen
        {1, 3840, 2100, 1},                  // asked for less: as asked
        {0, 100, 100, 0.25},                 // never below a quarter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const double s = windowScale(c.requested, c.w, c.h, 480, 800);
        EXPECT_DOUBLE_EQ(s, c.expected);
        if (c.expected > 0.25) {
            EXPECT_LE(480 * s, c.w);
            EXPECT_LE(800 * s, c.h);
        }
    }
}

TEST(ShowAll, KeepsAspectCentresAndMapsBackToStage) {
    struct Case {
        int w, h;
        double scale;
        int left, top, frameW, frameH;
    };
    const Case cases[] = {
        {480, 800, 1, 0, 0, 480, 800},      // exact fit
        {960, 1600, 2, 0, 0, 960, 1600},    // HiDPI drawable
        {1280, 800, 1, 400, 0, 480, 800},   // wide: borders left and right
        {480, 1000, 1, 0, 100, 480, 800},   // tall: borders top and bottom
        {240, 1000, 0.5, 0, 300, 240, 400}, // narrow
    };
    for (const auto& c : cases) {
        ShowAll v(c.w, c.h, 480, 800);
        EXPECT_DOUBLE_EQ(v.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(v.left, c.left) << c.w << "x" << c.h;
        EXPECT_EQ(v.top, c.top) << c.w << "x" << c.h;
        EXPECT_EQ(v.frameWidth, c.frameW) << c.w << "x" << c.h;
        EXPECT_EQ(v.frameHeight, c.frameH) << c.w << "x" << c.h;
        // The stage's corners and centre land where they were drawn.
        for (Point s : {Point{0, 0}, Point{240, 400}, Point{480, 800}}) {
            Point p = v.toStage(v.left + s.x * v.scale, v.top + s.y * v.scale);
            EXPECT_NEAR(p.x, s.x, 1e-9);
            EXPECT_NEAR(p.y, s.y, 1e-9);
        }
    }
    // A point on a border maps outside the stage.
    ShowAll wide(1280, 800, 480, 800);
    EXPECT_LT(wide.toStage(100, 400).x, 0);
    // A degenerate window does not divide by zero.
    ShowAll empty(0, 0, 480, 800);
    EXPECT_GT(empty.scale, 0);
    EXPECT_GE(empty.frameWidth, 1);
}

TEST(WindowKeys, ControlKeysGetKeyCodesAndTypedKeysComeAsText) {
    EXPECT_EQ(keyCodeForSdlKey(SDLK_BACKSPACE), 8);
    EXPECT_EQ(keyCodeForSdlKey(SDLK_RETURN), 13);
    EXPECT_EQ(keyCodeForSdlKey(SDLK_KP_ENTER), 13);
    EXPECT_EQ(keyCodeForSdlKey(SDLK_DELETE), 46);
    EXPECT_EQ(keyCodeForSdlKey(SDLK_LEFT), 37);
    EXPECT_EQ(keyCodeForSdlKey(SDLK_RIGHT), 39);
    // Letters and the space bar arrive as text input; mapping them too would type them twice.
    EXPECT_EQ(keyCodeForSdlKey(SDLK_a), 0);
    EXPECT_EQ(keyCodeForSdlKey(SDLK_SPACE), 0);
}

namespace {

struct ScopedEnv {
    std::string name;
    bool had;
    std::string value;
    ScopedEnv(const char* n, const char* v)
        : name(n), had(std::getenv(n)), value(had ? std::getenv(n) : "") {
        setenv(n, v, 1);
    }
    ~ScopedEnv() { had ? setenv(name.c_str(), value.c_str(), 1) : unsetenv(name.c_str()); }
};

void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// A 240x400 window (window points are half stage pixels) that quits after `frames` frames.
std::unique_ptr<SdlWindow> openHalfSizeWindow(long frames, std::string& message) {
    WindowSettings settings;
    settings.scale = 0.5;
    settings.frames = frames;
    SdlWindow::Status status;
    return SdlWindow::open(settings, status, message);
}

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

}  // namespace

// The window's own input path, on SDL's offscreen video driver (no display server needed).
TEST(SdlWindow, MapsMouseFingersKeysAndFocusToTheStage) {
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    std::string message;
    auto window = openHalfSizeWindow(4, message);
    ASSERT_TRUE(window) << message;

    Runtime rt;
    struct TraceCapture {
        std::vector<std::string> lines;
        TraceCapture() { setTraceSink([this](const std::string& l) { lines.push_back(l); }); }
    } traces;
    auto root = make<app::PlaceholderRoot>();
    rt.setRoot(root);
    std::vector<std::pair<int, std::string>> keys;
    rt.stage().addEventListener(KeyboardEvent::KEY_DOWN, ListenerKey::tagged(&keys, "keys"),
                                [&](Event& e) {
                                    auto& k = static_cast<KeyboardEvent&>(e);
                                    keys.emplace_back(k.keyCode, k.text);
                                });
    std::vector<std::string> activations;
    EventDispatcher focusWatcher;
    for (const char* type : {Event::ACTIVATE, Event::DEACTIVATE})
        focusWatcher.addEventListener(type, ListenerKey::tagged(&activations, type),
                                      [&](Event& e) { activations.push_back(e.type()); });

    push(mouseMotion(10, 10));  // not pressed: no touch
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 120, 200));
    push(mouseMotion(60, 100));
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 60, 100, SDL_BUTTON_RIGHT));  // other buttons: nothing
    push(mouseButton(SDL_MOUSEBUTTONUP, 60, 100));
    push(finger(SDL_FINGERDOWN, 0.25f, 0.5f));
    push(finger(SDL_FINGERUP, 0.25f, 0.5f));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "\xC3\xA9");  // é
    push(text);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_BACKSPACE;
    push(key);
    key.key.keysym.sym = SDLK_a;  // its text comes as text input
    push(key);
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 30, 40));
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));  // ends the press: its release may not come
    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));  // already inactive: no second deactivate
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));

    ASSERT_TRUE(window->run(rt, message)) << message;
    EXPECT_EQ(rt.frameCount(), 4);  // quit after the frames asked for
    EXPECT_EQ(root->touchBegins, 3);
    EXPECT_EQ(root->touchMoves, 1);
    EXPECT_EQ(root->touchEnds, 3);
    // Window points are half stage pixels; the finger is a quarter across and half down.
    std::vector<std::string> touches;  // the run may also note that it has no sound device
    for (const auto& line : traces.lines)
        if (line.starts_with("touch ")) touches.push_back(line);
    EXPECT_EQ(touches, (std::vector<std::string>{"touch ended at 120 200", "touch ended at 120 400",
                                                 "touch ended at 60 80"}));
    EXPECT_EQ(keys, (std::vector<std::pair<int, std::string>>{{0, "\xC3\xA9"}, {8, ""}}));
    EXPECT_EQ(activations, (std::vector<std::string>{"deactivate", "activate"}));
}

// The window draws a frame only when the renderer finds that the stage's picture changed, or the
// window did. A drawing met for the first time is drawn as vectors and on the next frame from its
// new raster: that frame is drawn too.
TEST(SdlWindow, PaintsOnlyFramesInWhichSomethingChanged) {
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    struct Case {
        const char* what;
        std::function<void(Sprite& root, Sprite& box, long frame)> change;
        bool exposeOnce;
        long painted;  // of 20 frames
    };
    const Case cases[] = {
        {"nothing moves", [](Sprite&, Sprite&, long) {}, false, 2},
        {"a box moves every frame", [](Sprite&, Sprite& box, long f) { box.setX(double(f)); },
         false, 20},
        {"a box moves on one frame",
         [](Sprite&, Sprite& box, long f) { if (f == 10) box.setX(50); }, false, 3},
        {"a box moves to where it was",
         [](Sprite&, Sprite& box, long f) { box.setX(f == 10 ? 50 : 0); }, false, 4},
        {"a child comes on one frame",
         [](Sprite& root, Sprite&, long f) {
             if (f != 5) return;
             auto dot = make<Sprite>();
             dot->graphics().beginFill(0x000000);
             dot->graphics().drawCircle(100, 100, 5);
             root.addChild(dot);
         },
         false, 4},
        {"a child that draws nothing comes",
         [](Sprite& root, Sprite&, long f) { if (f == 5) root.addChild(make<Sprite>()); },
         false, 2},
        {"the box's drawing is redrawn the same",
         [](Sprite&, Sprite& box, long f) {
             if (f != 8) return;
             box.graphics().clear();
             box.graphics().beginFill(0x3366AA);
             box.graphics().drawRect(0, 0, 40, 40);
         },
         false, 4},
        // An uncovered window shows its last picture again without drawing the stage.
        {"the window is uncovered", [](Sprite&, Sprite&, long) {}, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string message;
        auto window = openHalfSizeWindow(20, message);
        ASSERT_TRUE(window) << message;
        Runtime rt;
        auto root = make<Sprite>();
        auto box = make<Sprite>();
        box->graphics().beginFill(0x3366AA);
        box->graphics().drawRect(0, 0, 40, 40);
        root->addChild(box);
        rt.setRoot(root);
        root->addEventListener(Event::ENTER_FRAME, ListenerKey::tagged(&c, "change"),
                               [&](Event&) { c.change(*root, *box, rt.frameCount()); });
        if (c.exposeOnce) push(windowEvent(SDL_WINDOWEVENT_EXPOSED));
        ASSERT_TRUE(window->run(rt, message)) << message;
        EXPECT_EQ(rt.frameCount(), 20);  // every frame ran
        EXPECT_EQ(window->framesPainted(), c.painted);
    }
}
