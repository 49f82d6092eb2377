/*
 * Shrinks a picture by area averaging, keeping sums for only one bitmap row at a time. The
 * constructor works out once which source columns feed each bitmap column; addRow then reduces a
 * row across, adds it to the sums by its vertical overlap, and has a bitmap row written once its
 * area is complete. Rows must come top to bottom, with bitmap() after the last. With equal sizes
 * no sums are kept and the caller fills the bitmap directly.
 */
#include "platform/media/RowReducer.h"

#include <algorithm>

namespace platform {

PixelSize reducedSize(std::uint64_t width, std::uint64_t height, int maxSide) {
    const std::uint64_t side = std::uint64_t(std::max(1, maxSide));
    // Rounded up: 1001 by 500 at a limit of 256 gives factor 4, hence 251 by 125.
    const std::uint64_t factor =
        std::max<std::uint64_t>(1, (std::max(width, height) + side - 1) / side);
    return {int((width + factor - 1) / factor), int((height + factor - 1) / factor)};
}

RowReducer::RowReducer(PixelSize source, PixelSize target, bool opaque)
    : source_(source),
      target_{std::clamp(target.width, 1, source.width),
              std::clamp(target.height, 1, source.height)},
      opaque_(opaque),
      inPlace_(target_ == source_),
      bitmap_(std::make_shared<BitmapData>(target_.width, target_.height, true, 0)) {
    if (inPlace_) return;
    // Each column's share of the source pixels it overlaps.
    spans_.reserve(std::size_t(target_.width));
    for (int x = 0; x < target_.width; ++x) {
        // With 5 source pixels and 2 columns the bounds are 0, 640 and 1280, so the weights are
        // 256, 256, 128 and 128, 256, 256: the middle pixel is split between both.
        const std::uint64_t begin = bound(x, source_.width, target_.width),
                            end = bound(x + 1, source_.width, target_.width);
        const int first = int(begin / 256), last = int((end + 255) / 256);
        spans_.push_back({first, last - first});
        columnShares_.push_back(1.0 / double(end - begin));
        for (int i = first; i < last; ++i)
            weights_.push_back(std::uint32_t(std::min<std::uint64_t>(end, (i + 1) * 256ull) -
                                              std::max<std::uint64_t>(begin, i * 256ull)));
    }
    rowSums_.assign(std::size_t(target_.width) * 4, 0);
    sums_.assign(std::size_t(target_.width) * 4, 0);
}

template <bool kOpaque>
void RowReducer::sumRow(const std::uint32_t* row) {
    const std::uint32_t* weight = weights_.data();
    std::uint64_t* out = rowSums_.data();
    for (const Span& span : spans_) {
        const std::uint32_t* p = row + span.first;
        std::uint64_t a = 0, r = 0, g = 0, b = 0;
        for (int i = 0; i < span.count; ++i) {
            const std::uint32_t pixel = p[i];
            std::uint32_t w = weight[i];
            if constexpr (!kOpaque) {
                // At most 256 * 255, which times a colour byte still fits in 32 bits.
                w *= pixel >> 24;
                a += w;
            }
            r += w * (pixel >> 16 & 0xFF), g += w * (pixel >> 8 & 0xFF), b += w * (pixel & 0xFF);
        }
        weight += span.count;
        out[0] = a, out[1] = r, out[2] = g, out[3] = b;
        out += 4;
    }
}

void RowReducer::addRow(const std::uint32_t* row) {
    if (inPlace_ || out_ >= target_.height) return;
    if (opaque_)
        sumRow<true>(row);
    else
        sumRow<false>(row);
    // The row's share of the bitmap rows it overlaps: at most two, as no side grows.
    std::uint64_t at = std::uint64_t(row_) * 256;
    const std::uint64_t end = at + 256;
    ++row_;
    while (at < end && out_ < target_.height) {
        // With 5 rows into 2, source row 2 spans 512 to 768: 128 of it finish bitmap row 0 and 128
        // begin row 1. The last bound is the source's full height, so the last source row
        // completes the bitmap.
        const std::uint64_t rowEnd = bound(out_ + 1, source_.height, target_.height);
        const std::uint64_t part = std::min(end, rowEnd) - at;
        for (std::size_t i = 0; i < sums_.size(); ++i) sums_[i] += part * rowSums_[i];
        at += part;
        if (at == rowEnd) flushRow();
    }
}

void RowReducer::flushRow() {
    const double rowShare = 1.0 / double(bound(out_ + 1, source_.height, target_.height) -
                                         bound(out_, source_.height, target_.height));
    std::uint32_t* out = bitmapRow(out_);
    std::uint64_t* s = sums_.data();
    for (int x = 0; x < target_.width; ++x, s += 4) {
        // Multiplied by the inverse of the area (or of its alpha), not divided: far cheaper.
        const double perArea = rowShare * columnShares_[std::size_t(x)];
        // Colours were summed times alpha, so the alpha sum divides them: opaque red beside a
        // clear pixel gives alpha 128 with red still 255. For opaque pictures s[0] stays 0, hence
        // their own case.
        const double perAlpha = opaque_ ? perArea : s[0] > 0 ? 1.0 / double(s[0]) : 0;
        const auto value = [](std::uint64_t sum, double share) {
            return std::uint32_t(double(sum) * share + 0.5);
        };
        const std::uint32_t alpha = opaque_ ? 0xFF : value(s[0], perArea);
        out[x] = s[0] == 0 && !opaque_ ? 0
                                       : alpha << 24 | value(s[1], perAlpha) << 16 |
                                             value(s[2], perAlpha) << 8 | value(s[3], perAlpha);
        std::fill(s, s + 4, 0);
    }
    ++out_;
}

// Only in-place pixels need clearing here, since flushRow already writes 0 where the alpha sum is
// 0.
BitmapDataPtr RowReducer::bitmap() {
    // Pixels with no alpha carry no colour, as the averaged ones.
    if (inPlace_ && !opaque_)
        for (std::uint32_t& pixel : bitmap_->pixels())
            if (pixel >> 24 == 0) pixel = 0;
    bitmap_->touch();
    return bitmap_;
}

}  // namespace platform
