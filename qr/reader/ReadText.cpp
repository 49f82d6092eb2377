/*
 * Chains the two stages by events: a grid reported by the image stage goes straight into the
 * decoder, and the first decoded text is kept. The text is read as soon as process() returns, so
 * this relies on both stages reporting before then.
 */
#include "qr/reader/QRreader.h"

namespace qr {

std::optional<std::string> readText(const platform::BitmapDataPtr& bitmap) {
    if (!bitmap || bitmap->width() <= 0 || bitmap->height() <= 0) return std::nullopt;
    std::optional<std::string> text;
    QRdecode decoder;
    decoder.addEventListener(QRdecoderEvent::QR_DECODE_COMPLETE,
                             platform::ListenerKey::tagged(&decoder, "text"),
                             [&](platform::Event& e) {
                                 if (!text) text = platform::EventDispatcher::castEvent<QRdecoderEvent>(e).data;
                             });
    GetQRimage reader(bitmap);
    reader.addEventListener(QRreaderEvent::QR_IMAGE_READ_COMPLETE,
                            platform::ListenerKey::tagged(&decoder, "grid"),
                            [&](platform::Event& e) {
                                // A symbol that yields no text leaves this empty, so the next grid
                                // still gets its turn.
                                if (text) return;
                                decoder.setQR(platform::EventDispatcher::castEvent<QRreaderEvent>(e).data);
                                decoder.startDecode();
                            });
    reader.process();
    return text;
}

}  // namespace qr
