/*
 * Feeds a module matrix to the decoder with a listener attached for just that run, and returns
 * what the listener recorded; results must be dispatched before startDecode returns.
 */
#pragma once
// Runs QRdecode on a matrix and collects what it dispatches.
#include "qr/reader/QRdecode.h"

#include <optional>
#include <string>

namespace qrtest {

struct DecodeOutcome {
    // Stays 0, with an empty text, if the decoder dispatches no complete event.
    int events = 0;
    std::string text;
    std::any tag;
};

inline DecodeOutcome decodeMatrix(qr::QRdecode& decoder, const qr::ModuleMatrix& m,
                                  std::any tag = {}) {
    DecodeOutcome out;
    decoder.addEventListener(qr::QRdecoderEvent::QR_DECODE_COMPLETE,
                             platform::ListenerKey::tagged(&out, "probe"),
                             [&out](platform::Event& e) {
                                 auto& d = dynamic_cast<qr::QRdecoderEvent&>(e);
                                 ++out.events;
                                 out.text = d.data;
                                 if (!d.checkArray.empty()) out.tag = d.checkArray[0];
                             });
    decoder.setQR(m);
    decoder.startDecode(std::move(tag));
    // The listener holds a reference to the local out, so it must be removed, under the same key,
    // before the function returns.
    decoder.removeEventListener(qr::QRdecoderEvent::QR_DECODE_COMPLETE,
                                platform::ListenerKey::tagged(&out, "probe"));
    return out;
}

inline DecodeOutcome decodeMatrix(const qr::ModuleMatrix& m, std::any tag = {}) {
    qr::QRdecode decoder;
    return decodeMatrix(decoder, m, std::move(tag));
}

}  // namespace qrtest
