/*
 * Turns a picture into pure black and white in place. The grey plane is built with a repeated
 * border, sharpened into a second plane, then summed in threes along rows and again down columns
 * before the threshold decides each pixel. Each stage reads the buffer the previous one filled,
 * using the w and h that run sets first, so their order is fixed. Lookup tables built on first use
 * hold the floating-point products and quotients.
 */
#include "qr/reader/Binariser.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qr {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;
constexpr int kPad = 2;  // the sharpen kernel reaches two pixels out

// Grey of 0.3 R + 0.59 G + 0.11 B, rounded half away from zero and clamped, summed in that order
// so that every colour gives the very byte of the colour-matrix filter.
struct GreyTables {
    std::array<double, 256> r, g, b;
    GreyTables() {
        for (int v = 0; v < 256; ++v) r[v] = 0.3 * v, g[v] = 0.59 * v, b[v] = 0.11 * v;
    }
    // Pure green comes to 150.45 and gives 150. The alpha byte is ignored.
    uint8_t operator()(uint32_t rgb) const {
        const double v = (r[(rgb >> 16) & 0xFF] + g[(rgb >> 8) & 0xFF]) + b[rgb & 0xFF];
        return v >= 255 ? 255 : uint8_t(v + 0.5);
    }
};

// The box blur's byte for the sum `s` of the n = nx * ny pixels of its window that lie inside
// the bitmap, worked out as the alpha-weighted float filter does it (pixels outside count as
// transparent): colour and alpha are each summed and divided by 3 per direction.
struct BlurTables {
    // A window clipped by the bitmap has 1, 2 or 3 columns and as many rows, so only the products
    // 1, 2, 3, 4, 6 and 9 get a table; the other slots stay empty.
    std::array<std::vector<uint8_t>, 10> byCount;
    BlurTables() {
        for (int n : {1, 2, 3, 4, 6, 9}) {
            const float alpha = float(85.0 * n / 3.0);
            auto& table = byCount[size_t(n)];
            table.resize(size_t(255 * n + 1));
            for (int s = 0; s <= 255 * n; ++s) {
                // The result is close to s / n: for n = 9 and s = 1000, 28333.3 / 255 is 111.1 and
                // gives 111. The detour through float is kept because its rounding can tip a value
                // near a half.
                const float colour = float(85.0 * s / 3.0);
                const double v = colour / alpha;
                table[size_t(s)] = v >= 255 ? 255 : !(v > 0) ? 0 : uint8_t(std::lround(v));
            }
        }
    }
};

const GreyTables& greyTables() {
    static const GreyTables tables;
    return tables;
}

const BlurTables& blurTables() {
    static const BlurTables tables;
    return tables;
}

}  // namespace

void Binariser::run(platform::BitmapData& bd, const platform::BitmapData& image,
                    uint8_t threshold) {
    w = bd.width();
    h = bd.height();
    // After draw, bd itself holds the picture, so greyFrom gets no second layer. Otherwise bd
    // stays undrawn and the blend happens on the way to grey; its old pixels are still needed as
    // the lower layer.
    if (image.disposed() || image.width() != w || image.height() != h) {
        bd.draw(image);
        greyFrom(bd, nullptr);
    } else {
        greyFrom(bd, &image);  // the draw of a same-size image, pixel by pixel
    }
    sharpen();
    blurAndThreshold(bd, threshold);
    bd.touch();
}

// Needs w and h of at least 1, because the first and last pixel of each row are read to fill the
// border.
void Binariser::greyFrom(const platform::BitmapData& bd, const platform::BitmapData* image) {
    const int stride = w + 2 * kPad;
    grey.resize(size_t(stride) * size_t(h + 2 * kPad));
    const GreyTables& toGrey = greyTables();
    const uint32_t opaque = bd.transparent() ? 0 : 0xFF000000u;
    const uint32_t* under = bd.pixels().data();
    const uint32_t* over = image ? image->pixels().data() : nullptr;
    for (int y = 0; y < h; ++y) {
        uint8_t* row = grey.data() + size_t(y + kPad) * stride + kPad;
        const size_t at = size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            uint32_t p = under[at + size_t(x)];
            if (over) {
                const uint32_t c = over[at + size_t(x)];
                // A fully opaque pixel hides what lies under it, so the blend is skipped.
                p = ((c >> 24) == 0xFF ? c : platform::blendOver(p, c)) | opaque;
            }
            row[x] = toGrey(p);
        }
        std::fill(row - kPad, row, row[0]);
        std::fill(row + w, row + w + kPad, row[w - 1]);
    }
    // Whole padded rows are copied, so this must follow the sideways padding; the corners then
    // take the value of the nearest corner pixel.
    const uint8_t* top = grey.data() + size_t(kPad) * stride;
    const uint8_t* bottom = grey.data() + size_t(h + kPad - 1) * stride;
    for (int k = 0; k < kPad; ++k) {
        std::copy(top, top + stride, grey.data() + size_t(k) * stride);
        std::copy(bottom, bottom + stride, grey.data() + size_t(h + kPad + k) * stride);
    }
}

// Kernel, row by row: 0 -1 -1 -1 0 / -1 -1 -2 -1 -1 / -1 -2 25 -2 -1 / -1 -1 -2 -1 -1 /
// 0 -1 -1 -1 0, edge pixels repeated outwards, the result clamped to a byte.
void Binariser::sharpen() {
    const int stride = w + 2 * kPad;
    sharp.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const uint8_t* p0 = grey.data() + size_t(y) * stride;
        const uint8_t *p1 = p0 + stride, *p2 = p1 + stride, *p3 = p2 + stride, *p4 = p3 + stride;
        uint8_t* out = sharp.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            // Output column x sits at x + 2 in the padded rows, and p2 is the row being sharpened.
            const int near = p1[x + 2] + p3[x + 2] + p2[x + 1] + p2[x + 3];
            const int far = p0[x + 1] + p0[x + 2] + p0[x + 3] + p1[x] + p1[x + 1] + p1[x + 3] +
                            p1[x + 4] + p2[x] + p2[x + 4] + p3[x] + p3[x + 1] + p3[x + 3] +
                            p3[x + 4] + p4[x + 1] + p4[x + 2] + p4[x + 3];
            // The weights add up to 25 - 8 - 16 = 1, so flat areas keep their grey. In
            // surroundings of 100, a pixel of 110 gives 2750 - 2400 = 350, clamped to 255, and one
            // of 90 gives -150, clamped to 0.
            const int v = 25 * p2[x + 2] - 2 * near - far;
            out[x] = uint8_t(std::clamp(v, 0, 255));
        }
    }
}

void Binariser::blurAndThreshold(platform::BitmapData& bd, uint8_t threshold) {
    // A sum of three bytes reaches 765, hence 16-bit entries. All rows are summed before the next
    // loop, which also needs the row below.
    rowSums.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = sharp.data() + size_t(y) * size_t(w);
        uint16_t* out = rowSums.data() + size_t(y) * size_t(w);
        out[0] = uint16_t(in[0] + (w > 1 ? in[1] : 0));
        for (int x = 1; x + 1 < w; ++x) out[x] = uint16_t(in[x - 1] + in[x] + in[x + 1]);
        if (w > 1) out[w - 1] = uint16_t(in[w - 2] + in[w - 1]);
    }
    const BlurTables& blur = blurTables();
    const uint8_t* inner = blur.byCount[9].data();
    uint32_t* px = bd.pixels().data();
    for (int y = 0; y < h; ++y) {
        const uint16_t* mid = rowSums.data() + size_t(y) * size_t(w);
        const uint16_t* up = y > 0 ? mid - w : nullptr;
        const uint16_t* down = y + 1 < h ? mid + w : nullptr;
        const int ny = 1 + (up != nullptr) + (down != nullptr);
        uint32_t* out = px + size_t(y) * size_t(w);
        auto windowSum = [&](int x) {
            return mid[x] + (up ? up[x] : 0) + (down ? down[x] : 0);
        };
        // At a corner of a larger bitmap nx and ny are both 2, so the sum is averaged over 4
        // pixels and the border is not darkened.
        auto edge = [&](int x) {
            const int nx = 1 + (x > 0) + (x + 1 < w);
            return blur.byCount[size_t(nx * ny)][size_t(windowSum(x))];
        };
        // With both neighbouring rows present, the inner columns have full windows of 9 and can
        // skip the edge checks.
        if (ny == 3) {
            for (int x = 1; x + 1 < w; ++x)
                out[x] = inner[up[x] + mid[x] + down[x]] > threshold ? kWhite : kBlack;
        } else {
            for (int x = 1; x + 1 < w; ++x) out[x] = edge(x) > threshold ? kWhite : kBlack;
        }
        out[0] = edge(0) > threshold ? kWhite : kBlack;
        if (w > 1) out[w - 1] = edge(w - 1) > threshold ? kWhite : kBlack;
    }
}

}  // namespace qr
