#pragma once
// Pictures made to cost a reader time or memory, each built from a few bytes (or as a sparse
// file): the media tests and picture_cost write them at run time.
#include "platform/media/ImageFiles.h"

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace hostile {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

inline void writeBytes(const fs::path& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void putBe32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back((v >> shift) & 0xFF);
}

// A PNG chunk; `length` other than the data's size makes a chunk that lies about its length.
inline void pngChunk(Bytes& out, const char* type, const Bytes& data, std::int64_t length = -1) {
    putBe32(out, std::uint32_t(length < 0 ? data.size() : std::uint64_t(length)));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    putBe32(out, std::uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
}

// Signature and IHDR of an 8-bit RGBA picture.
inline Bytes pngStart(std::uint32_t width, std::uint32_t height, bool interlaced = false) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    putBe32(ihdr, width);
    putBe32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, std::uint8_t(interlaced ? 1 : 0)});
    pngChunk(out, "IHDR", ihdr);
    return out;
}

// A PNG whose header announces a picture of this size, followed by data that no decoder can
// read: the file can only be answered without decoding when the header refuses it.
inline Bytes pngHeaderOnly(std::uint32_t width, std::uint32_t height, bool interlaced) {
    Bytes out = pngStart(width, height, interlaced);
    pngChunk(out, "IDAT", Bytes(64, 0xA5));
    pngChunk(out, "IEND", {});
    return out;
}

// 141 bytes: a 64 x 64 header, then a text chunk whose length says 2 GB, then 100 bytes.
inline Bytes pngTextLengthBomb() {
    Bytes out = pngStart(64, 64);
    putBe32(out, 0x7FFFFFFF);
    out.insert(out.end(), {'t', 'E', 'X', 't'});
    for (int i = 0; i < 100; ++i) out.push_back(i % 2 ? 'a' : 'b');
    return out;
}

// The filtered rows of a 64 x 64 RGBA gradient (pixel x, y is 4x, 4y, 128, 255).
inline Bytes gradientRows64() {
    Bytes rows;
    for (int y = 0; y < 64; ++y) {
        rows.push_back(0);
        for (int x = 0; x < 64; ++x)
            rows.insert(rows.end(), {std::uint8_t(4 * x), std::uint8_t(4 * y), 128, 255});
    }
    return rows;
}

// A 64 x 64 PNG whose image data inflates to its rows and then `extraMegabytes` of zeros (about a
// kilobyte of file per megabyte). With cutShort the file ends 64 KB into that excess.
inline Bytes pngInflateBomb(int extraMegabytes, bool cutShort = false) {
    const Bytes rows = gradientRows64();
    z_stream z{};
    deflateInit(&z, 9);
    const auto deflated = [&](const Bytes& in, int flush) {
        Bytes out(deflateBound(&z, uLong(in.size())) + 64);
        z.next_in = const_cast<Bytef*>(in.data());
        z.avail_in = uInt(in.size());
        z.next_out = out.data();
        z.avail_out = uInt(out.size());
        deflate(&z, flush);
        out.resize(out.size() - z.avail_out);
        return out;
    };
    Bytes stream = deflated(rows, Z_FULL_FLUSH);
    const std::size_t rowsEnd = stream.size();
    // A megabyte of zeros as its own blocks, repeated: each copy only refers back to zeros.
    const Bytes megabyte = deflated(Bytes(1 << 20, 0), Z_FULL_FLUSH);
    for (int i = 0; i < extraMegabytes; ++i)
        stream.insert(stream.end(), megabyte.begin(), megabyte.end());
    const Bytes end = deflated({}, Z_FINISH);
    deflateEnd(&z);
    stream.insert(stream.end(), end.begin(), end.end() - 4);
    // The checksum of everything the stream holds; zeros leave the sum at 1 and add their count.
    const z_off64_t zeros = z_off64_t(extraMegabytes) << 20;
    const uLong zerosSum = uLong(zeros % 65521) << 16 | 1;
    const uLong sum =
        adler32_combine64(adler32(1, rows.data(), uInt(rows.size())), zerosSum, zeros);
    stream.resize(stream.size() + 4);
    for (int i = 0; i < 4; ++i) stream[stream.size() - 4 + i] = (sum >> (24 - 8 * i)) & 0xFF;

    Bytes out = pngStart(64, 64);
    for (std::size_t at = 0; at < stream.size(); at += 1 << 16)
        pngChunk(out, "IDAT",
                 Bytes(stream.begin() + long(at),
                       stream.begin() + long(std::min(stream.size(), at + (1 << 16)))));
    pngChunk(out, "IEND", {});
    if (cutShort) out.resize(std::min(out.size(), 33 + rowsEnd + (1 << 16)));
    return out;
}

// A 2048 x 2048 white picture with a 7 x 7 finder-like square (black 7 x 7, white 5 x 5, black
// 3 x 3) every `period` pixels.
inline platform::BitmapDataPtr finderGrid(int side = 2048, int period = 8) {
    auto bitmap = std::make_shared<platform::BitmapData>(side, side, false, 0xFFFFFFFF);
    auto& px = bitmap->pixels();
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int gx = x % period - 3, gy = y % period - 3;
            const int ring = std::max(std::abs(gx), std::abs(gy));
            if (ring <= 3 && ring != 2) px[std::size_t(y) * side + x] = 0xFF000000;
        }
    return bitmap;
}

// A sample (k: 0 red, 1 green, 2 blue) of a made-up photo of any size: a sky shading into a
// ground, large shapes with hard edges, fine texture that stands for foliage and fabric, and the
// grain of a camera sensor. It codes about as a camera photo does, unlike noise or flat colour.
inline std::uint8_t photoSample(int x, int y, int k, int width, int height) {
    const double u = double(x) / width, v = double(y) / height;
    double value = v < 0.4 ? 200 - 90 * v + 25 * k : 90 + 60 * std::sin(7 * u + 3 * v) - 20 * k;
    // Shapes: discs and bars, each with a hard edge and its own shade.
    const double dx = u - 0.3, dy = v - 0.55;
    if (dx * dx + dy * dy < 0.02) value = 40 + 120 * u + 30 * k;
    if (std::fmod(u * 9 + v * 2, 1.0) < 0.08 && v > 0.5) value = 230 - 40 * k;
    // Texture: fine ripples whose strength drifts across the picture.
    const double strength = 18 * (0.5 + 0.5 * std::sin(11 * u - 5 * v));
    value += strength * std::sin(x * 0.9 + std::sin(y * 0.31) * 3) * std::cos(y * 0.7 + k);
    // Grain: a hash of the position, a few levels either way.
    std::uint32_t h = std::uint32_t(x) * 73856093u ^ std::uint32_t(y) * 19349663u ^
                      std::uint32_t(k) * 83492791u;
    h ^= h >> 13, h *= 0x5bd1e995u, h ^= h >> 15;
    value += double(h % 9) - 4;
    return std::uint8_t(std::clamp(value, 0.0, 255.0));
}

// An honest photo as an RGB PNG of 8 or 16 bits, interlaced or not, as image editors save it
// (adaptive filters, default compression): `sample` gives each sample as photoSample does, and
// at 16 bits the low byte holds the sensor's noise.
template <class Sample>
Bytes photoPng(int width, int height, int depth, bool interlaced, Sample sample) {
    std::mt19937 random(7);
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* bytes = static_cast<Bytes*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), depth, PNG_COLOR_TYPE_RGB,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int bytes = depth / 8;
    std::vector<png_byte> rows(std::size_t(width) * 3 * bytes * (interlaced ? height : 1));
    std::vector<png_bytep> pointers;
    for (int y = 0; y < height; ++y) {
        png_byte* row = &rows[interlaced ? std::size_t(y) * width * 3 * bytes : 0];
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < 3; ++k) {
                png_byte* at = row + (std::size_t(x) * 3 + k) * bytes;
                at[0] = sample(x, y, k);
                if (bytes == 2) at[1] = png_byte(random());
            }
        if (interlaced)
            pointers.push_back(row);
        else
            png_write_row(png, row);
    }
    if (interlaced) png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}
inline Bytes photoPng(int width, int height, int depth, bool interlaced) {
    return photoPng(width, height, depth, interlaced,
                    [&](int x, int y, int k) { return photoSample(x, y, k, width, height); });
}

// A sequential JPEG's scans one component at a time (a colour picture's three), as an encoder
// writes them given such a scan script.
inline constexpr jpeg_scan_info kScanPerComponent[3] = {
    {1, {0}, 0, 63, 0, 0}, {1, {1}, 0, 63, 0, 0}, {1, {2}, 0, 63, 0, 0}};

// JPEG bytes of a picture given a sample at a time: components 1 (grey), 3 (RGB) or 4 (CMYK
// as image editors store it, inverted, with YCCK when ycck).
struct JpegRecipe {
    int width = 64, height = 64, components = 3, quality = 92;
    bool ycck = false;
    bool arithmetic = false;   // arithmetic coding in place of Huffman's
    bool progressive = false;  // the encoder's usual progressive scans
    bool subsampled = true;    // colour at half the resolution (else every pixel's own)
    unsigned restartInterval = 0;  // MCUs between restart markers, as cameras write them; 0: none
    const jpeg_scan_info* scans = nullptr;
    int scanCount = 0;
};
template <class Sample>
Bytes jpegBytes(const JpegRecipe& r, Sample sample) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* data = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &data, &size);
    c.image_width = JDIMENSION(r.width);
    c.image_height = JDIMENSION(r.height);
    c.input_components = r.components;
    c.in_color_space = r.components == 1 ? JCS_GRAYSCALE : r.components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&c);
    if (r.ycck) jpeg_set_colorspace(&c, JCS_YCCK);
    jpeg_set_quality(&c, r.quality, TRUE);
    c.arith_code = r.arithmetic;
    c.restart_interval = r.restartInterval;
    if (!r.subsampled) c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = 1;
    if (r.progressive) jpeg_simple_progression(&c);
    if (r.scans) {
        c.scan_info = r.scans;
        c.num_scans = r.scanCount;
    }
    jpeg_start_compress(&c, TRUE);
    Bytes row(std::size_t(r.width) * r.components);
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x)
            for (int k = 0; k < r.components; ++k)
                row[std::size_t(x) * r.components + k] = sample(x, y, k);
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&c, &p, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    Bytes out(data, data + size);
    std::free(data);
    return out;
}

// An honest photo as a JPEG at quality 95 of any coding: `sample` gives each sample as
// photoSample does.
template <class Sample>
Bytes photoJpeg(int width, int height, bool arithmetic, bool progressive, bool subsampled,
                Sample sample) {
    return jpegBytes({.width = width,
                      .height = height,
                      .quality = 95,
                      .arithmetic = arithmetic,
                      .progressive = progressive,
                      .subsampled = subsampled},
                     sample);
}
inline Bytes photoJpeg(int width, int height, bool arithmetic, bool progressive,
                       bool subsampled) {
    return photoJpeg(width, height, arithmetic, progressive, subsampled,
                     [&](int x, int y, int k) { return photoSample(x, y, k, width, height); });
}

// The JPEG cut off just before its last scan: every scan before it whole, no end marker.
inline Bytes withoutLastScan(const Bytes& jpeg) {
    std::size_t lastScan = 0;
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) lastScan = i;
    return Bytes(jpeg.begin(), jpeg.begin() + long(lastScan));
}

// A bitmap as a CMYK (or YCCK) JPEG, as an image editor's CMYK export writes it.
inline Bytes cmykJpeg(const platform::BitmapData& bitmap, bool ycck) {
    return jpegBytes(
        {.width = bitmap.width(),
         .height = bitmap.height(),
         .components = 4,
         .quality = 95,
         .ycck = ycck},
        [&](int x, int y, int k) -> unsigned char {
            const std::uint32_t p = bitmap.getPixel32(x, y);
            const int rgb[3] = {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
            const int black = 255 - std::max({rgb[0], rgb[1], rgb[2]});
            if (k == 3) return std::uint8_t(255 - black);
            const int ink = black == 255 ? 0 : (255 - rgb[k] - black) * 255 / (255 - black);
            return std::uint8_t(255 - ink);
        });
}

// A 64 x 64 JPEG whose end marker lies `gap` bytes after its last scan, as a sparse file.
inline void writeSparseJpeg(const fs::path& file, std::uint64_t gap) {
    Bytes bytes = jpegBytes(
        {}, [](int x, int y, int k) { return std::uint8_t((x * 4 + y * 2 + k * 60) & 0xFF); });
    bytes.resize(bytes.size() - 2);  // the end marker
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) throw std::runtime_error("cannot write " + file.string());
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    fseeko(out, off_t(gap), SEEK_CUR);
    std::fwrite("\xFF\xD9", 1, 2, out);
    std::fclose(out);
}

// A grey progressive JPEG of side x side: one DC scan, then `copies` copies of one AC scan that
// is nothing but end-of-block runs.
inline Bytes scanFloodJpeg(int side, int copies) {
    static const jpeg_scan_info scans[2] = {{1, {0}, 0, 0, 0, 0}, {1, {0}, 1, 63, 0, 0}};
    Bytes bytes =
        jpegBytes({.width = side, .height = side, .components = 1, .scans = scans, .scanCount = 2},
                  [](int, int, int) { return std::uint8_t(128); });
    // The AC scan is what lies between the end of the first scan's data and the end marker.
    std::size_t firstScan = 0;
    for (std::size_t i = 0; i + 1 < bytes.size() && !firstScan; ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA) firstScan = i;
    std::size_t acStart =
        firstScan + 2 + (std::size_t(bytes[firstScan + 2]) << 8 | bytes[firstScan + 3]);
    while (acStart + 1 < bytes.size() && !(bytes[acStart] == 0xFF && bytes[acStart + 1] != 0 &&
                                           (bytes[acStart + 1] & 0xF8) != 0xD0))
        ++acStart;
    const Bytes ac(bytes.begin() + long(acStart), bytes.end() - 2);
    bytes.resize(bytes.size() - 2);
    for (int i = 1; i < copies; ++i) bytes.insert(bytes.end(), ac.begin(), ac.end());
    bytes.insert(bytes.end(), {0xFF, 0xD9});
    return bytes;
}

}  // namespace hostile
