#include "platform/media/ImageFiles.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <fstream>
#include <memory>

namespace platform {

namespace {


// Takes source rows of 8-bit RGBA and averages blocks of factor x factor pixels into a bitmap.
class RowReducer {
public:
    RowReducer(int width, int height, int maxSide)
        : width_(width), factor_(std::max(1, (std::max(width, height) + maxSide - 1) / maxSide)) {
        const int w = (width + factor_ - 1) / factor_, h = (height + factor_ - 1) / factor_;
        bitmap_ = std::make_shared<BitmapData>(w, h, true, 0);
        sums_.assign(std::size_t(w) * 5, 0);
        sourceHeight_ = height;
    }

    void addRow(const unsigned char* rgba) {
        for (int x = 0; x < width_; ++x) {
            const unsigned char* p = rgba + 4 * x;
            std::uint64_t* s = &sums_[std::size_t(x / factor_) * 5];
            const std::uint64_t a = p[3];
            s[0] += a, s[1] += p[0] * a, s[2] += p[1] * a, s[3] += p[2] * a, s[4] += 1;
        }
        ++row_;
        if (row_ % factor_ == 0 || row_ == sourceHeight_) flush();
    }
    BitmapDataPtr bitmap() { return bitmap_; }

private:
    void flush() {
        auto& out = bitmap_->pixels();
        const int w = bitmap_->width();
        const int y = (row_ - 1) / factor_;
        for (int x = 0; x < w; ++x) {
            std::uint64_t* s = &sums_[std::size_t(x) * 5];
            std::uint32_t argb = 0;
            if (s[0] > 0) {
                const auto channel = [&](int i) { return std::uint32_t((s[i] + s[0] / 2) / s[0]); };
                argb = std::uint32_t((s[0] + s[4] / 2) / s[4]) << 24 | channel(1) << 16 | channel(2) << 8 |
                       channel(3);
            }
            out[std::size_t(y) * w + x] = argb;
            std::fill(s, s + 5, 0);
        }
        bitmap_->touch();
    }

    int width_, factor_, sourceHeight_ = 0, row_ = 0;
    BitmapDataPtr bitmap_;
    std::vector<std::uint64_t> sums_;
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

ReadImage failed(std::string why) { return {nullptr, std::move(why)}; }
ReadImage tooLarge() { return failed(kPictureTooLarge); }

void pngError(png_structp png, png_const_charp message) {
    auto* why = static_cast<std::string*>(png_get_error_ptr(png));
    if (why) *why = message;
    png_longjmp(png, 1);
}
void pngWarning(png_structp, png_const_charp) {}

ReadImage readPng(std::FILE* file, int maxSide, const PictureLimits& limits) {
    std::string why = "not a readable PNG";
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &why, pngError, pngWarning);
    if (!png) return failed("out of memory");
    png_infop info = png_create_info_struct(png);
    // Everything that owns memory lives outside the jump's reach.
    std::unique_ptr<RowReducer> reducer;
    std::vector<unsigned char> buffer;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return failed(why);
    }
    if (!info) png_error(png, "out of memory");
    // Sizes are checked below, against the caller's limits.
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_init_io(png, file);
    png_read_info(png, info);
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    if (!pictureFits(png_get_image_width(png, info), png_get_image_height(png, info), interlaced, limits)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return tooLarge();
    }
    const int width = int(png_get_image_width(png, info)), height = int(png_get_image_height(png, info));
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t(width) * 4) png_error(png, "unexpected pixel layout");
    reducer = std::make_unique<RowReducer>(width, height, maxSide);
    if (passes == 1) {
        buffer.resize(std::size_t(width) * 4);
        for (int y = 0; y < height; ++y) {
            png_read_row(png, buffer.data(), nullptr);
            reducer->addRow(buffer.data());
        }
    } else {
        buffer.resize(std::size_t(width) * 4 * height);
        rows.resize(std::size_t(height));
        for (int y = 0; y < height; ++y) rows[y] = buffer.data() + std::size_t(y) * width * 4;
        png_read_image(png, rows.data());
        for (int y = 0; y < height; ++y) reducer->addRow(rows[y]);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return {reducer->bitmap(), {}};
}

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jpegExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}
void jpegMessage(j_common_ptr) {}

ReadImage readJpeg(std::FILE* file, int maxSide, const PictureLimits& limits) {
    jpeg_decompress_struct cinfo{};
    JpegError err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegExit;
    err.mgr.output_message = jpegMessage;
    std::unique_ptr<RowReducer> reducer;
    std::vector<unsigned char> rgb, rgba;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return failed(std::string("not a readable JPEG: ") + err.message);
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    if (!pictureFits(cinfo.image_width, cinfo.image_height, jpeg_has_multiple_scans(&cinfo), limits)) {
        jpeg_destroy_decompress(&cinfo);
        return tooLarge();
    }
    cinfo.out_color_space = JCS_RGB;
    // The decoder reduces by 2, 4 or 8 itself; the reducer does the rest.
    const unsigned longest = std::max(cinfo.image_width, cinfo.image_height);
    unsigned denom = 1;
    while (denom < 8 && longest / (denom * 2) >= unsigned(maxSide)) denom *= 2;
    cinfo.scale_num = 1;
    cinfo.scale_denom = denom;
    jpeg_start_decompress(&cinfo);
    const int width = int(cinfo.output_width), height = int(cinfo.output_height);
    reducer = std::make_unique<RowReducer>(width, height, maxSide);
    rgb.resize(std::size_t(width) * 3);
    rgba.assign(std::size_t(width) * 4, 0xFF);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = rgb.data();
        jpeg_read_scanlines(&cinfo, &row, 1);
        for (int x = 0; x < width; ++x) std::copy_n(&rgb[std::size_t(x) * 3], 3, &rgba[std::size_t(x) * 4]);
        reducer->addRow(rgba.data());
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return {reducer->bitmap(), {}};
}

}  // namespace

bool pictureFits(std::uint64_t width, std::uint64_t height, bool heldWhole, const PictureLimits& limits) {
    if (width > limits.side || height > limits.side) return false;
    return width * height <= (heldWhole ? std::min(limits.heldWholePixels, limits.pixels) : limits.pixels);
}

ReadImage readImageFile(const std::filesystem::path& path, int maxSide, const PictureLimits& limits) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) return failed("cannot open the file");
    unsigned char magic[8] = {};
    const std::size_t got = std::fread(magic, 1, sizeof magic, file.get());
    std::rewind(file.get());
    try {
        if (got == 8 && png_sig_cmp(magic, 0, 8) == 0) return readPng(file.get(), std::max(1, maxSide), limits);
        if (got >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF)
            return readJpeg(file.get(), std::max(1, maxSide), limits);
    } catch (const std::exception& e) {
        return failed(e.what());
    }
    return failed("not a PNG or JPEG picture");
}

std::vector<unsigned char> encodePng(const BitmapData& bitmap) {
    const auto& pixels = bitmap.pixels();
    return encodePng(bitmap.width(), bitmap.height(), [&](int y, std::uint32_t* row) {
        std::copy_n(&pixels[std::size_t(y) * bitmap.width()], bitmap.width(), row);
    });
}

std::vector<unsigned char> encodePng(int width, int height,
                                     const std::function<void(int y, std::uint32_t* row)>& fillRow) {
    if (width <= 0 || height <= 0) return {};
    std::vector<unsigned char> out;
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(width));
    std::vector<unsigned char> row(std::size_t(width) * 4);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png) return {};
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    if (!info) png_error(png, "out of memory");
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* bytes = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        fillRow(y, argb.data());
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = argb[std::size_t(x)];
            unsigned char* q = &row[std::size_t(x) * 4];
            q[0] = (p >> 16) & 0xFF, q[1] = (p >> 8) & 0xFF, q[2] = p & 0xFF, q[3] = p >> 24;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace platform
