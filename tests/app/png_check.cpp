// png_check FILE [MIN_COLOURS]: prints the size and number of distinct colours of a PNG and
// succeeds when it has at least MIN_COLOURS (default 2), i.e. it is not blank.
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: png_check FILE [MIN_COLOURS]\n");
        return 2;
    }
    long minColours = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 2;
    cairo_surface_t* s = cairo_image_surface_create_from_png(argv[1]);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "png_check: cannot read %s\n", argv[1]);
        cairo_surface_destroy(s);
        return 2;
    }
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    std::unordered_set<uint32_t> colours;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            colours.insert(reinterpret_cast<const uint32_t*>(data + size_t(y) * stride)[x]);
    cairo_surface_destroy(s);
    std::printf("%s: %dx%d, %zu colours\n", argv[1], w, h, colours.size());
    return long(colours.size()) >= minColours ? 0 : 1;
}
