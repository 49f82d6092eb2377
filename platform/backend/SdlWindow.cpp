#include "platform/backend/SdlWindow.h"

#include "platform/backend/ShowAll.h"
#include "platform/Trace.h"
#include "platform/render/Renderer.h"
#include "platform/sound/Sound.h"
#if GAME_SDL_AUDIO
#include "platform/sound/SdlAudio.h"
#endif

#include <SDL.h>
#include <cairo.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFrameTime = std::chrono::duration_cast<Clock::duration>(
    std::chrono::duration<double, std::milli>(1000.0 / Runtime::kFrameRate));

bool hasEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// The video drivers to try: the display servers named in the environment, or the driver chosen by
// hand in SDL_VIDEODRIVER. Empty when there is nothing to show a window on (SDL would otherwise
// fall back to an invisible offscreen window).
std::string videoDrivers() {
    if (hasEnv("SDL_VIDEODRIVER")) return std::getenv("SDL_VIDEODRIVER");
    std::string drivers;
    if (hasEnv("DISPLAY")) drivers = "x11";
    // A relative Wayland socket name needs the runtime folder (libwayland complains otherwise).
    if (hasEnv("WAYLAND_DISPLAY") &&
        (std::getenv("WAYLAND_DISPLAY")[0] == '/' || hasEnv("XDG_RUNTIME_DIR")))
        drivers += drivers.empty() ? "wayland" : ",wayland";
    return drivers;
}

// The scale the window opens at (see windowScale); 1 or the one asked for when the screen's
// size is unknown.
double openingScale(double requested) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return requested > 0 ? requested : 1;
    const double scale = windowScale(requested, usable.w, usable.h, Runtime::kStageWidth,
                                     Runtime::kStageHeight);
    if (requested > 0 && scale < requested)
        trace("Window: scale", requested, "does not fit the screen; opening at", scale);
    return scale;
}

bool writeArgbPng(std::vector<uint32_t>& pixels, int w, int h, const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, w, h, w * 4);
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace

int keyCodeForSdlKey(int sdlKey) {
    switch (sdlKey) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    case SDLK_PAGEUP: return 33;
    case SDLK_PAGEDOWN: return 34;
    case SDLK_END: return 35;
    case SDLK_HOME: return 36;
    case SDLK_LEFT: return 37;
    case SDLK_UP: return 38;
    case SDLK_RIGHT: return 39;
    case SDLK_DOWN: return 40;
    case SDLK_DELETE: return 46;
    default: return 0;
    }
}

struct SdlWindow::Impl {
    WindowSettings settings;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0, textureHeight = 0;
    bool vsync60 = false;  // presenting waits for a display that refreshes about 60 times a second

    Renderer stageRenderer;
    ShowAll view;
    ShowAll shownView;     // the view of the picture in the texture
    bool exposed = false;  // the window lost its picture (uncovered, resized)
    bool failed = false;   // the last picture did not reach the window
    long painted = 0;
    bool active = true;
    bool minimized = false;
    bool mouseDown = false;
    Point mouseAt;  // stage position of the pressed mouse
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers;
    int nextFingerId = 1;

    ~Impl() {
        SoundMixer::useSilent();  // closes the audio device
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    bool createRenderer() {
        renderer = SDL_CreateRenderer(window, -1,
                                      SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer) return false;
        SDL_RendererInfo info;
        SDL_DisplayMode mode;
        if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) &&
            SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window)), &mode) == 0)
            vsync60 = mode.refresh_rate >= 59 && mode.refresh_rate <= 61;
        return true;
    }

    // Window points (mouse) to window pixels: they differ on HiDPI screens.
    Point pointsToPixels(double x, double y) const {
        int ww, wh, pw, ph;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(renderer, &pw, &ph);
        return {x * pw / std::max(ww, 1), y * ph / std::max(wh, 1)};
    }

    void setActive(bool on, Runtime& rt) {
        if (on == active) return;
        active = on;
        rt.activate(on);
    }

    void handle(const SDL_Event& e, Runtime& rt, bool& quit) {
        switch (e.type) {
        case SDL_QUIT: quit = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED: exposed = true; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: setActive(true, rt); break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                releaseMouse(rt);
                setActive(false, rt);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                minimized = true;
                setActive(false, rt);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                minimized = false;
                if (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) setActive(true, rt);
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: mouse(e, rt); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: finger(e, rt); break;
        case SDL_TEXTINPUT: rt.key(0, e.text.text); break;
        case SDL_KEYDOWN:
            if (int code = keyCodeForSdlKey(e.key.keysym.sym)) rt.key(code, "");
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: dropTexture(); break;
        }
    }

    void mouse(const SDL_Event& e, Runtime& rt) {
        // The mouse is one touch point, which moves only while the button is held.
        if (e.type == SDL_MOUSEMOTION) {
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) return;
            Point px = pointsToPixels(e.motion.x, e.motion.y);
            mouseAt = view.toStage(px.x, px.y);
            rt.touch(TouchPhase::Move, mouseAt.x, mouseAt.y, 0);
            return;
        }
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (down == mouseDown) return;
        mouseDown = down;
        Point px = pointsToPixels(e.button.x, e.button.y);
        mouseAt = view.toStage(px.x, px.y);
        rt.touch(down ? TouchPhase::Begin : TouchPhase::End, mouseAt.x, mouseAt.y, 0);
    }

    // The button's release may never arrive once another window has the focus.
    void releaseMouse(Runtime& rt) {
        if (!mouseDown) return;
        mouseDown = false;
        rt.touch(TouchPhase::End, mouseAt.x, mouseAt.y, 0);
    }

    void finger(const SDL_Event& e, Runtime& rt) {
        auto key = std::make_pair(e.tfinger.touchId, e.tfinger.fingerId);
        auto it = fingers.find(key);
        if (e.type == SDL_FINGERDOWN) {
            if (it == fingers.end()) it = fingers.emplace(key, nextFingerId++).first;
        } else if (it == fingers.end()) {
            return;
        }
        int pw, ph;
        SDL_GetRendererOutputSize(renderer, &pw, &ph);
        Point p = view.toStage(e.tfinger.x * pw, e.tfinger.y * ph);
        TouchPhase phase = e.type == SDL_FINGERDOWN   ? TouchPhase::Begin
                           : e.type == SDL_FINGERUP ? TouchPhase::End
                                                      : TouchPhase::Move;
        rt.touch(phase, p.x, p.y, it->second);
        if (phase == TouchPhase::End) fingers.erase(it);
    }

    void dropTexture() {
        if (texture) SDL_DestroyTexture(texture);
        texture = nullptr;
    }

    // Fits the stage to the window's current pixel size; input and drawing both use it.
    void updateView(Runtime& rt) {
        int pw, ph;
        if (SDL_GetRendererOutputSize(renderer, &pw, &ph) == 0)
            view = ShowAll(pw, ph, rt.stage().stageWidth, rt.stage().stageHeight);
    }

    static bool sameView(const ShowAll& a, const ShowAll& b) {
        return a.scale == b.scale && a.frameWidth == b.frameWidth &&
               a.frameHeight == b.frameHeight && a.left == b.left && a.top == b.top;
    }

    // Draws the stage; the renderer tells which boxes of it changed. A frame is presented only
    // when one did or the window changed; otherwise the window keeps showing its picture.
    void show(Runtime& rt) {
        const bool viewChanged = !texture || !sameView(view, shownView) || failed;
        bool uploaded = false;
        failed = !drawFrame(rt, uploaded);
        if (failed) return;
        if (uploaded || viewChanged) {
            failed = !putTexture();
            if (failed) return;
            SDL_RenderPresent(renderer);
            ++painted;
        } else if (exposed) {
            if (putTexture()) SDL_RenderPresent(renderer);
        }
        exposed = false;
    }

    // The texture, centred on the window's border colour, into the back buffer.
    bool putTexture() {
        int pw, ph;
        if (!texture || SDL_GetRendererOutputSize(renderer, &pw, &ph) != 0) return false;
        SDL_SetRenderDrawColor(renderer, 24, 26, 32, 255);
        SDL_RenderClear(renderer);
        SDL_Rect dest{(pw - textureWidth) / 2, (ph - textureHeight) / 2, textureWidth,
                      textureHeight};
        return SDL_RenderCopy(renderer, texture, nullptr, &dest) == 0;
    }

    // Renders the stage at the window's pixel scale and uploads the boxes of it that changed
    // (`uploaded` tells whether any did).
    bool drawFrame(Runtime& rt, bool& uploaded) {
        stageRenderer.setScale(view.scale);
        const Frame& frame = stageRenderer.render(rt.stage());
        std::vector<PixelBox> boxes = stageRenderer.changed();
        if (!texture || textureWidth != frame.width || textureHeight != frame.height) {
            dropTexture();
            texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, frame.width, frame.height);
            if (!texture) return false;
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
            textureWidth = frame.width;
            textureHeight = frame.height;
            boxes.assign(1, PixelBox{0, 0, frame.width, frame.height});
        }
        for (const PixelBox& b : boxes) {
            const SDL_Rect rect{b.x, b.y, b.width, b.height};
            const uint32_t* first = &frame.pixels[size_t(b.y) * frame.width + size_t(b.x)];
            if (SDL_UpdateTexture(texture, &rect, first, frame.width * 4) != 0) {
                dropTexture();  // the next frame makes and fills a new one
                return false;
            }
        }
        uploaded = !boxes.empty();
        shownView = view;
        return true;
    }

    bool screenshot(Runtime& rt, std::string& message) {
        int pw = 0, ph = 0;
        std::vector<uint32_t> pixels;
        updateView(rt);
        bool uploaded = false;
        if (drawFrame(rt, uploaded) && putTexture() &&
            SDL_GetRendererOutputSize(renderer, &pw, &ph) == 0) {
            pixels.resize(size_t(pw) * ph);
            if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                     pw * 4) != 0)
                pixels.clear();
        }
        if (pixels.empty()) {
            message = std::string("cannot read the window's pixels: ") + SDL_GetError();
            return false;
        }
        for (auto& p : pixels) p |= 0xFF000000u;
        if (!writeArgbPng(pixels, pw, ph, settings.screenshot)) {
            message = "cannot write " + settings.screenshot;
            return false;
        }
        return true;
    }
};

SdlWindow::SdlWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlWindow::~SdlWindow() = default;

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowSettings& settings, Status& status,
                                           std::string& message) {
    status = Status::NoDisplay;
    std::string drivers = videoDrivers();
    if (drivers.empty()) {
        message = "no DISPLAY or WAYLAND_DISPLAY set";
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    // Touches and mouse stay apart: each is mapped to touch points here.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, settings.title.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        message = SDL_GetError();
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->settings = settings;
    status = Status::Failed;
    double scale = openingScale(settings.scale);
    impl->window = SDL_CreateWindow(
        settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
        int(Runtime::kStageWidth * scale), int(Runtime::kStageHeight * scale),
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!impl->window) {
        message = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(impl->window, Runtime::kStageWidth / 4, Runtime::kStageHeight / 4);
    if (!impl->createRenderer()) {
        message = std::string("cannot draw into the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_StartTextInput();
    status = Status::Open;
    return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(impl)));
}

long SdlWindow::framesPainted() const { return impl_->painted; }

bool SdlWindow::run(Runtime& rt, std::string& message) {
    Impl& w = *impl_;
#if GAME_SDL_AUDIO
    useSdlAudio();  // the run's mixer; without a device, sounds stay silent (one trace line)
#endif
    SDL_ShowWindow(w.window);  // hidden until the run: a start refused shows no empty window
    const auto start = Clock::now();
    rt.useRealClock([start] {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    });
    long frames = 0;
    auto deadline = Clock::now() + kFrameTime;
    bool quit = false;
    while (!quit) {
        auto frameStart = Clock::now();
        w.updateView(rt);
        SDL_Event e;
        while (SDL_PollEvent(&e)) w.handle(e, rt, quit);
        if (quit) break;

        rt.step();
        if (!w.minimized) {
            w.updateView(rt);  // resize events of this frame are in
            w.show(rt);
        }
        if (++frames == w.settings.frames) {
            SDL_Event q{};
            q.type = SDL_QUIT;
            SDL_PushEvent(&q);
        }

        // Vsync at 60 Hz paces the loop by itself; otherwise wait for the next frame's time.
        auto now = Clock::now();
        if (w.vsync60 && !w.minimized && now - frameStart >= kFrameTime / 3) {
            deadline = now + kFrameTime;
            continue;
        }
        if (now > deadline + 4 * kFrameTime)
            deadline = now;  // fell behind: do not race to catch up
        std::this_thread::sleep_until(deadline);
        deadline += kFrameTime;
    }
    if (!w.settings.screenshot.empty()) return w.screenshot(rt, message);
    return true;
}

}  // namespace platform
