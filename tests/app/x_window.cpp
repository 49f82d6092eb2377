// Finds a window on the X display by its title (and the process it belongs to), as a player sees
// it: waits until one is shown, writes a PNG of what it shows, and closes it as the window's close
// button does.
//   x_window TITLE PNG [PID]   (exit 1: no such window shown within a minute)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// The process a window says it belongs to, or 0.
long processOf(Display* d, Window w) {
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL,
                           &type, &format, &items, &after, &data) == Success &&
        data && items == 1)
        pid = long(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return pid;
}

// A viewable window under `w` titled `title` (of the process `pid` unless 0), or 0.
Window findShown(Display* d, Window w, const std::string& title, long pid) {
    char* name = nullptr;
    XWindowAttributes a;
    if (XFetchName(d, w, &name) && name) {
        const bool same = title == name && (!pid || processOf(d, w) == pid);
        XFree(name);
        if (same && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) return w;
    }
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < n && !found; ++i) found = findShown(d, children[i], title, pid);
    if (children) XFree(children);
    return found;
}

// What the window shows, once it shows more than one colour (it draws itself after it is
// shown), or null.
XImage* drawnImage(Display* d, Window w, std::chrono::steady_clock::time_point end) {
    for (;;) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, w, &a)) return nullptr;
        XImage* image = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
        if (!image) return nullptr;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (XGetPixel(image, x, y) != XGetPixel(image, 0, 0)) return image;
        XDestroyImage(image);
        if (std::chrono::steady_clock::now() > end) return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool writePng(Display* d, Window w, const char* file,
              std::chrono::steady_clock::time_point end) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a)) return false;
    XImage* image = drawnImage(d, w, end);
    if (!image) return false;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, a.width, a.height);
    auto* pixels = reinterpret_cast<unsigned*>(cairo_image_surface_get_data(s));
    const int stride = cairo_image_surface_get_stride(s) / 4;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) pixels[y * stride + x] = XGetPixel(image, x, y);
    cairo_surface_mark_dirty(s);
    const bool ok = cairo_surface_write_to_png(s, file) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    XDestroyImage(image);
    return ok;
}

void close(Display* d, Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fputs("usage: x_window TITLE PNG [PID]\n", stderr);
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fputs("x_window: no display\n", stderr);
        return 2;
    }
    // Windows come and go while they are looked at: one gone is passed over.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    Window w = 0;
    const long pid = argc == 4 ? std::atol(argv[3]) : 0;
    while (!(w = findShown(d, DefaultRootWindow(d), argv[1], pid)) &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!w) {
        std::fprintf(stderr, "x_window: no window titled '%s' shown\n", argv[1]);
        return 1;
    }
    XWindowAttributes a;
    XGetWindowAttributes(d, w, &a);
    std::printf("%s: %dx%d\n", argv[1], a.width, a.height);
    const bool written = writePng(d, w, argv[2], end);
    if (!written) std::fputs("x_window: the window showed nothing\n", stderr);
    close(d, w);
    XCloseDisplay(d);
    return written ? 0 : 1;
}
