#pragma once
// QR code encoder: text in, module matrix and bitmap out (model 2, versions 1 to 40).
//
//   qr::QRCode encoder(qr::QRCodeErrorLevel::QRCODE_ERROR_LEVEL_LOW,
//                      qr::QRCodeEncodeType::QRCODE_ENCODE_BYTES);
//   encoder.encode(jsonText);                 // throws qr::QRError on failure
//   platform::BitmapDataPtr card = encoder.bitmapData();
//
// Text is taken as UTF-16 code units (UTF-8 input is converted first; malformed bytes become
// U+FFFD). Characters that go to an 8-bit segment are written as the lowest 8 bits of their code
// unit, so only text of codes 0 to 255 comes back unchanged from a reader.
#include "platform/Platform.h"
#include "qr/encoder/QRConstants.h"
#include "qr/encoder/QRError.h"
#include "qr/encoder/QRFrame.h"

#include <optional>
#include <string>

namespace qr {

class QRInput;

class QRCode {
public:
    // level: a QRCodeErrorLevel; type: the mode hint, QRCODE_ENCODE_BYTES or QRCODE_ENCODE_KANJI.
    // Neither is checked here; encode reports a bad one.
    explicit QRCode(int level = QRCodeErrorLevel::QRCODE_ERROR_LEVEL_LOW,
                    int type = QRCodeEncodeType::QRCODE_ENCODE_BYTES);
    QRCode(const QRCode&) = delete;
    QRCode& operator=(const QRCode&) = delete;

    // Encodes the text and renders the bitmap. Throws QRError ("bad hint", "Invalid version no",
    // "empty string!!!", "WRONG VERSION", ...); on failure the last symbol and bitmap stay.
    void encode(const std::string& utf8);
    void encode(const std::u16string& text);
    void encode(const char* utf8);  // null counts as no text

    // The last symbol, 4 pixels per module with a 4-module white border; null before the first.
    // Each encode makes a new bitmap and leaves the old one to its other owners.
    platform::BitmapDataPtr bitmapData() const { return _bitmapData; }
    // Dispatches "propertyChange" (property "bitmapData", source this encoder) to listeners when
    // the value is a different object.
    void setBitmapData(platform::BitmapDataPtr value);

    // Event dispatch, forwarded to the encoder's own dispatcher.
    void addEventListener(const std::string& eventType, platform::ListenerKey key,
                          platform::EventDispatcher::Handler fn, bool useCapture = false,
                          int priority = 0) {
        _bindingEventDispatcher.addEventListener(eventType, key, std::move(fn), useCapture, priority);
    }
    template <class C, class E>
    void addEventListener(const std::string& eventType, C* owner, void (C::*method)(E&),
                          bool useCapture = false, int priority = 0) {
        _bindingEventDispatcher.addEventListener(eventType, owner, method, useCapture, priority);
    }
    bool dispatchEvent(platform::Event& event) {
        return _bindingEventDispatcher.dispatchEvent(event);
    }
    bool hasEventListener(const std::string& eventType) const {
        return _bindingEventDispatcher.hasEventListener(eventType);
    }
    void removeEventListener(const std::string& eventType, platform::ListenerKey key,
                             bool useCapture = false) {
        _bindingEventDispatcher.removeEventListener(eventType, key, useCapture);
    }
    template <class C, class E>
    void removeEventListener(const std::string& eventType, C* owner, void (C::*method)(E&),
                             bool useCapture = false) {
        _bindingEventDispatcher.removeEventListener(eventType, owner, method, useCapture);
    }
    bool willTrigger(const std::string& eventType) const {
        return _bindingEventDispatcher.willTrigger(eventType);
    }

private:
    friend struct QRCodeProbe;  // tests

    void encodeBitmap();
    void encodeString(bool casesensitive = true);
    QRCode& encodeMask(QRInput& input, int mask);
    QRFrame& encodeInput(QRInput& input);
    // The whole text as one 8-bit segment at least at `version`; nothing calls it.
    std::optional<QRFrame> encodeString8bit(const std::u16string& text, int version, int level);

    QRFrame data;  // 0/1 modules of the last symbol
    int level;
    int type;
    int version = 1;
    int width = 0;
    std::optional<std::u16string> text;
    platform::BitmapDataPtr _bitmapData;
    platform::EventDispatcher _bindingEventDispatcher;
};

}  // namespace qr
