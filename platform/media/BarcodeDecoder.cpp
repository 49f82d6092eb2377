#include "platform/media/BarcodeDecoder.h"

#include "platform/media/BackgroundWork.h"

#include <zbar.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

// Luminance over white, one byte a pixel; empty when the run ends first.
std::vector<unsigned char> grey(const BitmapData& bitmap) {
    std::vector<unsigned char> out(bitmap.pixels().size());
    const std::size_t width = std::size_t(std::max(1, bitmap.width()));
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i % width == 0 && backgroundWorkStopping()) return {};
        const std::uint32_t p = bitmap.pixels()[i];
        const unsigned a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        const unsigned y = (r * 299 + g * 587 + b * 114) / 1000;
        out[i] = static_cast<unsigned char>((y * a + 255 * (255 - a)) / 255);
    }
    return out;
}

// The code search's cost grows with the finder-like marks in a picture, and much faster than their
// number once they line up: a picture packed with them keeps it busy for many seconds. Marks are
// counted first, with zbar's own line scanner (two thirds of an ordinary photo's search time), and
// a picture worth more than about a third of a second of search is refused. Real cards and photos
// stay far below both bounds (2048 x 2048 of noise has about 80,000 marks, 3,500 of them stacked).
constexpr long kMaxFinderMarks = 400000;
constexpr long kMaxStackedMarks = 8192;

// Finder-like marks met along every row (or column), and how many of them sit within two pixels
// of one on the line before: the stacked ones are what the search matches into squares.
struct FinderMarks {
    long all = 0, stacked = 0;
};
FinderMarks countFinderMarks(const std::vector<unsigned char>& pixels, int width, int height,
                             bool columns) {
    zbar::zbar_decoder_t* decoder = zbar::zbar_decoder_create();
    zbar::zbar_decoder_set_config(decoder, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_decoder_set_config(decoder, zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    zbar::zbar_scanner_t* scanner = zbar::zbar_scanner_create(decoder);
    FinderMarks marks;
    std::vector<int> before, now;
    const int lines = columns ? width : height, length = columns ? height : width;
    const std::size_t step = columns ? std::size_t(width) : 1,
                      lineStep = columns ? 1 : std::size_t(width);
    for (int line = 0; line < lines && !backgroundWorkStopping(); ++line) {
        now.clear();
        zbar::zbar_scanner_new_scan(scanner);
        const unsigned char* p = pixels.data() + line * lineStep;
        for (int at = 0; at < length; ++at, p += step)
            if (zbar::zbar_scan_y(scanner, *p) == zbar::ZBAR_QRCODE) now.push_back(at);
        for (int flush = 0; flush < 2; ++flush)
            if (zbar::zbar_scanner_flush(scanner) == zbar::ZBAR_QRCODE) now.push_back(length);
        marks.all += long(now.size());
        for (int at : now) {
            const auto near = std::lower_bound(before.begin(), before.end(), at - 2);
            marks.stacked += near != before.end() && *near <= at + 2;
        }
        std::swap(before, now);
    }
    zbar::zbar_scanner_destroy(scanner);
    zbar::zbar_decoder_destroy(decoder);
    return marks;
}

bool tooBusyToSearch(const std::vector<unsigned char>& pixels, int width, int height) {
    const FinderMarks rows = countFinderMarks(pixels, width, height, false);
    if (rows.all > kMaxFinderMarks) return true;
    const FinderMarks columns = countFinderMarks(pixels, width, height, true);
    return rows.all + columns.all > kMaxFinderMarks ||
           std::min(rows.stacked, columns.stacked) > kMaxStackedMarks;
}

// The search gives up between its steps, and between the lines of the marks' count, once its
// run ends; zbar's own scan, the last step, runs to its end.
QrSearch scan(std::vector<unsigned char> pixels, int width, int height) {
    QrSearch result;
    const bool busy = tooBusyToSearch(pixels, width, height);
    if (backgroundWorkStopping()) {
        result.stopped = true;
        return result;
    }
    if (busy) {
        result.tooBusy = true;
        return result;
    }
    zbar::zbar_image_scanner_t* scanner = zbar::zbar_image_scanner_create();
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_BINARY, 1);
    zbar::zbar_image_t* image = zbar::zbar_image_create();
    zbar::zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(image, unsigned(width), unsigned(height));
    zbar::zbar_image_set_data(image, pixels.data(), pixels.size(), nullptr);
    if (zbar::zbar_scan_image(scanner, image) > 0) {
        for (const zbar::zbar_symbol_t* s = zbar::zbar_image_first_symbol(image); s;
             s = zbar::zbar_symbol_next(s)) {
            if (zbar::zbar_symbol_get_type(s) != zbar::ZBAR_QRCODE) continue;
            result.all.emplace_back(zbar::zbar_symbol_get_data(s),
                                    zbar::zbar_symbol_get_data_length(s));
        }
    }
    result.found = !result.all.empty();
    if (result.found) result.bytes = result.all.front();
    zbar::zbar_image_destroy(image);
    zbar::zbar_image_scanner_destroy(scanner);
    return result;
}

}  // namespace

QrSearch searchQrCode(const BitmapData& bitmap) {
    if (bitmap.disposed()) return {};
    std::vector<unsigned char> pixels = grey(bitmap);
    if (backgroundWorkStopping()) return {.stopped = true};
    return scan(std::move(pixels), bitmap.width(), bitmap.height());
}

bool decodeQrBytes(const BitmapData& bitmap, std::string& bytes) {
    QrSearch search = searchQrCode(bitmap);
    if (search.found) bytes = std::move(search.bytes);
    return search.found;
}

void BarcodeDecoder::decodeFromBitmapData(const BitmapDataPtr& bitmap) {
    // A copy of the bitmap as it is now; the worker makes it grey.
    std::shared_ptr<const BitmapData> copy;
    if (bitmap && !bitmap->disposed()) copy = bitmap->clone();
    runInBackground(
        alive_, [copy] { return copy ? searchQrCode(*copy) : QrSearch{}; },
        [this](QrSearch search) {
            if (search.found) {
                BarcodeEvent e(BarcodeEvent::SUCCESS, std::move(search.bytes),
                               std::move(search.all));
                dispatchEvent(e);
                return;
            }
            BarcodeEvent e(BarcodeEvent::FAIL, search.tooBusy ? kTooBusyToSearch : "");
            dispatchEvent(e);
        },
        {.first = true});  // the player waits for it
}

}  // namespace platform
