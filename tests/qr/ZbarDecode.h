#pragma once
// Reads QR symbols with zbar, an independent decoder: for the round-trip tests and the reader
// benchmark only (the game never links zbar).
#include "platform/bitmap/BitmapData.h"

#include <zbar.h>

#include <string>
#include <vector>

namespace qrtest {

// Every QR symbol zbar finds in the bitmap, as raw bytes.
inline std::vector<std::string> zbarDecodeAll(const platform::BitmapData& bmp) {
    using namespace zbar;  // the C interface lives there when included from C++
    const int w = bmp.width(), h = bmp.height();
    std::vector<uint8_t> grey(size_t(w) * size_t(h));  // 8-bit luma, "Y800"
    for (size_t i = 0; i < grey.size(); ++i) {
        uint32_t p = bmp.pixels()[i];
        uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        grey[i] = uint8_t((r * 299 + g * 587 + b * 114) / 1000);
    }
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_BINARY, 1);
    zbar_image_t* image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, unsigned(w), unsigned(h));
    zbar_image_set_data(image, grey.data(), grey.size(), nullptr);
    zbar_scan_image(scanner, image);
    std::vector<std::string> out;
    for (const zbar_symbol_t* s = zbar_image_first_symbol(image); s; s = zbar_symbol_next(s))
        out.emplace_back(zbar_symbol_get_data(s), zbar_symbol_get_data_length(s));
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return out;
}

}  // namespace qrtest
