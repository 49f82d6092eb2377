/*
 * Shows an error message and blocks until the player closes it. showStartRefusal tries SDL's
 * message box; when that fails, showOwnWindow paints the message once into a cairo image, uploads
 * it as a texture and presents it in a loop that closes() ends. drawRefusal hands back the
 * button's rectangle along with the picture, and the click test uses that same rectangle, so the
 * drawn button and the clickable area agree.
 */
#include "platform/backend/StartRefusal.h"

#include "platform/render/TextLayout.h"

#include <SDL.h>
#include <cairo.h>

#include <cmath>

namespace platform {

namespace {

constexpr int kWidth = 440;
constexpr int kMargin = 20;
constexpr int kButtonWidth = 90, kButtonHeight = 32;

// The window's picture: the message, and an OK button in its lower right corner (`button`).
cairo_surface_t* drawRefusal(const TextLayout& text, SDL_Rect& button) {
    // The three margins lie above the text, between text and button, and below the button. A text
    // 50.2 high rounds up to 51 and gives 51 + 60 + 32 = 143, which puts the button at x 330, y
    // 91, 20 below the text.
    const int height = int(std::ceil(text.height())) + 3 * kMargin + kButtonHeight;
    button = {kWidth - kMargin - kButtonWidth, height - kMargin - kButtonHeight, kButtonWidth,
              kButtonHeight};
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, height);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.96, 0.96, 0.97);
    cairo_paint(cr);
    text.draw(cr, kMargin, kMargin, 0x202830, 1);
    // The half-pixel inset puts the one-unit outline on pixel centres, so it covers whole pixels
    // and stays inside `button`.
    cairo_rectangle(cr, button.x + 0.5, button.y + 0.5, button.w - 1, button.h - 1);
    cairo_set_source_rgb(cr, 0.86, 0.89, 0.94);
    // Keeps the path, so that the stroke below outlines the same rectangle.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.45, 0.52, 0.62);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    const TextLayout ok("OK", {.size = 14});
    ok.draw(cr, button.x + (button.w - ok.width()) / 2, button.y + (button.h - ok.height()) / 2,
            0x202830, 1);
    cairo_destroy(cr);
    // Cairo must finish pending drawing before the caller reads the pixels directly.
    cairo_surface_flush(s);
    return s;
}

// Whether the event closes the window: its close button, Return or Escape, a click on OK.
bool closes(const SDL_Event& e, const SDL_Rect& button) {
    switch (e.type) {
    case SDL_QUIT: return true;
    case SDL_WINDOWEVENT: return e.window.event == SDL_WINDOWEVENT_CLOSE;
    case SDL_KEYDOWN: {
        const SDL_Keycode key = e.key.keysym.sym;
        return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE;
    }
    case SDL_MOUSEBUTTONUP: {
        const SDL_Point at{e.button.x, e.button.y};
        return SDL_PointInRect(&at, &button);
    }
    default: return false;
    }
}

// The same in a window of the game's own, drawn with its text, where the system's dialog cannot
// be shown (no dialog tool, no fonts for it).
bool showOwnWindow(const std::string& title, const std::string& message) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const TextLayout text(message, {.size = 15, .wrapWidth = kWidth - 2.0 * kMargin});
    SDL_Rect button;
    cairo_surface_t* picture = drawRefusal(text, button);
    const int height = cairo_image_surface_get_height(picture);
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, kWidth, height, 0);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STATIC, kWidth, height)
                                    : nullptr;
    // Both formats are native-endian 32-bit ARGB. Cairo's is premultiplied, which changes nothing
    // here because the background paint leaves every pixel opaque.
    const bool shown =
        texture && SDL_UpdateTexture(texture, nullptr, cairo_image_surface_get_data(picture),
                                     cairo_image_surface_get_stride(picture)) == 0;
    SDL_Event e{};
    do {
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    } while (shown && SDL_WaitEvent(&e) && !closes(e, button));
    // Destroying a renderer also frees its textures, so the texture has to go first, and the
    // window last.
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    cairo_surface_destroy(picture);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return shown;
}

}  // namespace

bool showStartRefusal(const std::string& title, const std::string& message) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(),
                                    nullptr) == 0 ||
           showOwnWindow(title, message);
}

}  // namespace platform
