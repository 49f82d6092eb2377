#include "platform/media/BarcodeDecoder.h"

#include "platform/media/BackgroundWork.h"

#include <zbar.h>

#include <cstdint>
#include <vector>

namespace platform {

namespace {

// Luminance over white, one byte a pixel.
std::vector<unsigned char> grey(const BitmapData& bitmap) {
    std::vector<unsigned char> out(bitmap.pixels().size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::uint32_t p = bitmap.pixels()[i];
        const unsigned a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        const unsigned y = (r * 299 + g * 587 + b * 114) / 1000;
        out[i] = static_cast<unsigned char>((y * a + 255 * (255 - a)) / 255);
    }
    return out;
}

bool scan(std::vector<unsigned char> pixels, int width, int height, std::string& bytes) {
    zbar::zbar_image_scanner_t* scanner = zbar::zbar_image_scanner_create();
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_BINARY, 1);
    zbar::zbar_image_t* image = zbar::zbar_image_create();
    zbar::zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(image, unsigned(width), unsigned(height));
    zbar::zbar_image_set_data(image, pixels.data(), pixels.size(), nullptr);
    bool found = false;
    if (zbar::zbar_scan_image(scanner, image) > 0) {
        for (const zbar::zbar_symbol_t* s = zbar::zbar_image_first_symbol(image); s;
             s = zbar::zbar_symbol_next(s)) {
            if (zbar::zbar_symbol_get_type(s) != zbar::ZBAR_QRCODE) continue;
            bytes.assign(zbar::zbar_symbol_get_data(s), zbar::zbar_symbol_get_data_length(s));
            found = true;
            break;
        }
    }
    zbar::zbar_image_destroy(image);
    zbar::zbar_image_scanner_destroy(scanner);
    return found;
}

}  // namespace

bool decodeQrBytes(const BitmapData& bitmap, std::string& bytes) {
    if (bitmap.disposed()) return false;
    return scan(grey(bitmap), bitmap.width(), bitmap.height(), bytes);
}

void BarcodeDecoder::decodeFromBitmapData(const BitmapDataPtr& bitmap) {
    // A copy of the bitmap as it is now; the worker makes it grey.
    std::shared_ptr<const BitmapData> copy;
    if (bitmap && !bitmap->disposed()) copy = bitmap->clone();
    struct Found {
        bool found = false;
        std::string bytes;
    };
    runInBackground(
        alive_,
        [copy] {
            Found f;
            f.found = copy && scan(grey(*copy), copy->width(), copy->height(), f.bytes);
            return f;
        },
        [this](Found f) {
            BarcodeEvent e(f.found ? BarcodeEvent::SUCCESS : BarcodeEvent::FAIL, f.found ? f.bytes : std::string());
            dispatchEvent(e);
        },
        {.first = true});  // the player waits for it
}

}  // namespace platform
