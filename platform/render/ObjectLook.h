#pragma once
// The values that decide how a text field or a bitmap looks, passed one by one to `add` (which
// takes doubles and 64-bit numbers).
#include "platform/render/Bitmap.h"
#include "platform/render/TextField.h"

#include <cstdint>
#include <functional>

namespace platform {

template <class Add>
void addTextLook(const TextField& t, Add&& add) {
    add(uint64_t(std::hash<std::string>()(t.text())));
    for (double v : {t.size(), t.boxWidth(), t.boxHeight()}) add(v);
    add(uint64_t(t.textColor()) << 32 | t.backgroundColor());
    add(uint64_t(t.borderColor()) << 32 | uint64_t(t.align()) << 8 | uint64_t(t.autoSize()) << 4 |
        uint64_t(t.type()));
    add(uint64_t(t.bold()) | uint64_t(t.multiline()) << 1 | uint64_t(t.wordWrap()) << 2 |
        uint64_t(t.background()) << 3 | uint64_t(t.border()) << 4 | uint64_t(t.hasFocus()) << 5);
}

template <class Add>
void addBitmapLook(const Bitmap& b, Add&& add) {
    const BitmapDataPtr& data = b.bitmapData();
    add(uint64_t(reinterpret_cast<uintptr_t>(data.get())));
    if (data) add(data->version() << 1 | uint64_t(data->disposed()));
    add(uint64_t(b.smoothing()) << 8 | uint64_t(b.pixelSnapping()));
}

}  // namespace platform
