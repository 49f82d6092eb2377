// libFuzzer target: the reader on arbitrary small pictures, and the decoder on arbitrary matrices.
// Byte 0 picks the path; the rest is the picture or the matrix.
#include "qr/reader/QRreader.h"

#include <cstddef>
#include <cstdint>

namespace {

void readPicture(const uint8_t* data, size_t size) {
    if (size < 3) return;
    const int w = 1 + data[0] % 120, h = 1 + data[1] % 120;
    const bool bits = data[2] & 1;  // one bit per pixel gives sharper shapes than grey bytes
    data += 3;
    size -= 3;
    auto pic = std::make_shared<platform::BitmapData>(w, h, true, 0xFFFFFFFF);
    auto& px = pic->pixels();
    for (size_t i = 0; i < px.size() && size > 0; ++i) {
        uint32_t grey;
        if (bits) {
            grey = (data[(i / 8) % size] >> (i % 8)) & 1 ? 0 : 255;
        } else {
            grey = data[i % size];
        }
        px[i] = 0xFF000000u | grey << 16 | grey << 8 | grey;
    }
    qr::GetQRimage reader(pic);
    qr::QRdecode decoder;
    reader.addEventListener(qr::QRreaderEvent::QR_IMAGE_READ_COMPLETE,
                            platform::ListenerKey::tagged(&decoder, "grid"),
                            [&](platform::Event& e) {
                                decoder.setQR(dynamic_cast<qr::QRreaderEvent&>(e).data);
                                decoder.startDecode();
                            });
    reader.process();
}

void decodeMatrix(const uint8_t* data, size_t size) {
    if (size < 1) return;
    const int n = 17 + data[0] % 48;  // 17..64 rows, versions 0 to 11 and the sizes between
    data += 1;
    size -= 1;
    qr::ModuleMatrix m(size_t(n), std::vector<int>(size_t(n), 0));
    for (size_t i = 0; i < size_t(n) * n && size > 0; ++i)
        m[i / size_t(n)][i % size_t(n)] = (data[(i / 8) % size] >> (i % 8)) & 1;
    qr::QRdecode decoder;
    decoder.setQR(std::move(m));
    decoder.startDecode();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    if (data[0] & 1)
        decodeMatrix(data + 1, size - 1);
    else
        readPicture(data + 1, size - 1);
    return 0;
}
