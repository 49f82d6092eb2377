/*
 * Turns text into a QR symbol and its bitmap. Each public encode resets the version, then
 * encodeString splits the text into segments and encodeMask places the codewords and masks them
 * into data; encodeBitmap draws data last. A throw on the way skips the drawing, so the old bitmap
 * remains. The placement order of each version is cached and shared between encoders.
 */
#include "qr/QRCode.h"

#include "qr/encoder/FrameFiller.h"
#include "qr/encoder/QRCodeTool.h"
#include "qr/encoder/QRImage.h"
#include "qr/encoder/QRInput.h"
#include "qr/encoder/QRMask.h"
#include "qr/encoder/QRRawCode.h"
#include "qr/encoder/QRSpecs.h"
#include "qr/encoder/QRSplit.h"
#include "qr/encoder/TextCodec.h"

namespace qr {
namespace {
constexpr int PIXELS_PER_MODULE = 4;
constexpr int BORDER_MODULES = 4;
constexpr uint8_t DATA_LIGHT = 0x02;  // bit 1 marks a data module, bit 0 is its colour

// A byte per coordinate is enough: the largest symbol, version 40, is 177 modules wide.
struct ModuleAt {
    uint8_t x, y;
};

// The data modules of a version's frame in placement order, walked once per version: the
// function modules that the walk skips are the same in every symbol of a version.
const std::vector<ModuleAt>& placementOrder(int version, QRFrame& frame) {
    static std::vector<ModuleAt> orders[QRSpecs::QRSPEC_VERSION_MAX + 1];
    std::vector<ModuleAt>& order = orders[version];
    if (order.empty()) {
        // The walk needs a frame whose function modules are already marked, because FrameFiller
        // skips by that mark. Later calls for the version do not look at the frame.
        FrameFiller filler(QRSpecs::getWidth(version), frame);
        while (auto p = filler.next()) order.push_back({uint8_t(p->x), uint8_t(p->y)});
    }
    return order;
}
}  // namespace

QRCode::QRCode(int errorLevel, int encodeType) : level(errorLevel), type(encodeType) {}

void QRCode::encode(const std::string& utf8) { encode(utf8ToUtf16(utf8)); }

void QRCode::encode(const char* utf8) {
    // A std::string cannot be built from null, so this case runs the steps itself, with `text`
    // unset rather than empty.
    if (!utf8) {
        version = 1;
        text.reset();
        encodeString(true);
        encodeBitmap();
        return;
    }
    encode(std::string(utf8));
}

void QRCode::encode(const std::u16string& value) {
    version = 1;  // the chosen version depends on this text alone
    text = value;
    encodeString(true);
    encodeBitmap();
}

void QRCode::encodeString(bool casesensitive) {
    if (type != QRCodeEncodeType::QRCODE_ENCODE_BYTES &&
        type != QRCodeEncodeType::QRCODE_ENCODE_KANJI)
        throw QRError("bad hint");
    QRInput input(version, level);
    QRSplit::splitStringToQRinput(text ? &*text : nullptr, input, type, casesensitive);
    // encodeInput hands over `data` by reference, not a copy; encodeBitmap then draws that same
    // member.
    QRCodeTool::binarize(encodeInput(input));
}

QRFrame& QRCode::encodeInput(QRInput& input) { return encodeMask(input, -1).data; }

QRCode& QRCode::encodeMask(QRInput& input, int mask) {
    if (input.version() < 0 || input.version() > QRSpecs::QRSPEC_VERSION_MAX)
        throw QRError("wrong version");
    if (input.errorCorrectionLevel() > QRCodeErrorLevel::QRCODE_ERROR_LEVEL_HIGH)
        throw QRError("wrong level");

    QRRawCode raw(input);
    // Width, frame and placement follow the version the raw code reports, not the one the input
    // started with.
    version = raw.version;
    width = QRSpecs::getWidth(version);
    QRFrame* frame = QRSpecs::newFrame(version);
    const std::vector<ModuleAt>& order = placementOrder(version, *frame);
    size_t placed = 0;
    auto place = [&](uint8_t value) {
        if (placed == order.size()) return;  // the walk has left the matrix
        const ModuleAt at = order[placed++];
        (*frame)[at.y][at.x] = value;
    };
    const int codewords = raw.dataLength + raw.eccLength;
    for (int i = 0; i < codewords; ++i) {
        const int code = raw.getCode();
        // Highest bit first: codeword 0x41 is placed as 2, 3, 2, 2, 2, 2, 2, 3.
        for (int bit = 7; bit >= 0; --bit) place(uint8_t(DATA_LIGHT | ((code >> bit) & 1)));
    }
    // Some versions have a few modules left after the last whole codeword, version 2 for example
    // 7. They are placed as light data modules, so they carry the data mark like the others.
    for (unsigned i = 0; i < QRSpecs::getRemainder(version); ++i) place(DATA_LIGHT);

    QRMask masker(*frame);
    // A negative mask, which encodeInput passes, leaves the choice of pattern to the masker.
    data = mask < 0 ? masker.mask(width, level) : masker.makeMask(width, mask, level);
    return *this;
}

void QRCode::encodeBitmap() {
    // A version 1 symbol is 21 modules wide, so its bitmap is (21 + 2 * 4) * 4 = 116 pixels wide.
    setBitmapData(QRImage::image(data, PIXELS_PER_MODULE, BORDER_MODULES));
}

void QRCode::setBitmapData(platform::BitmapDataPtr value) {
    if (value == _bitmapData) return;
    // The event carries raw pointers, so `old` keeps the previous bitmap alive until the dispatch
    // is over. The member is replaced first, so a listener that calls bitmapData() gets the new
    // one.
    platform::BitmapDataPtr old = std::move(_bitmapData);
    _bitmapData = std::move(value);
    if (_bindingEventDispatcher.hasEventListener(platform::PropertyChangeEvent::PROPERTY_CHANGE)) {
        platform::PropertyChangeEvent event("bitmapData", old.get(), _bitmapData.get(), this);
        _bindingEventDispatcher.dispatchEvent(event);
    }
}

std::optional<QRFrame> QRCode::encodeString8bit(const std::u16string& value, int ver, int lvl) {
    if (value.empty()) throw QRError("empty string!");
    QRInput input(ver, lvl);
    QRSegmentData chars(value.begin(), value.end());
    if (input.append(QRCodeEncodeType::QRCODE_ENCODE_BYTES, int(chars.size()), chars) < 0)
        return std::nullopt;
    // This also overwrites data, version and width, but leaves the bitmap as it was.
    return QRCodeTool::binarize(encodeInput(input));
}

}  // namespace qr
