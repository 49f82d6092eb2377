/*
 * Cuts a text into numeric, alphanumeric, kanji and byte segments and appends them to a QRInput,
 * choosing the cut that costs fewer bits. splitString looks at the front of dataStr, lets one eat
 * method append a segment, and erases what was consumed, so a run always starts at index 0. The
 * eat methods compare a separate segment with staying in the neighbouring mode, and may pass the
 * front on to one another before anything is appended.
 */
#include "qr/encoder/QRSplit.h"

#include "qr/encoder/QRConstants.h"
#include "qr/encoder/QRError.h"
#include "qr/encoder/QRSpecs.h"

namespace qr {
namespace {

using T = QRCodeEncodeType;

// Payload bits only; the callers add 4 mode bits and the count field. By the standard, three
// digits cost 10 bits, two alphanumeric characters 11 and a byte 8.
int N(int n) { return QRInput::estimateBitsModeNum(n); }
int A(int n) { return QRInput::estimateBitsModeAn(n); }
int B(int n) { return QRInput::estimateBitsMode8(n); }

}  // namespace

QRInput& QRSplit::splitStringToQRinput(const std::u16string* text, QRInput& input, int modeHint,
                                       bool casesensitive) {
    if (!text || text->empty()) throw QRError("empty string!!!");
    QRSplit split(*text, input, modeHint);
    if (!casesensitive) split.toUpper();
    split.splitString();
    return input;
}

// Each UTF-16 unit becomes one entry, so kanji must arrive as two entries, high byte first.
QRSplit::QRSplit(const std::u16string& text, QRInput& into, int hint)
    : dataStr(text.begin(), text.end()), input(into), modeHint(hint) {}

bool QRSplit::isdigitat(const QRSegmentData& list, int pos) {
    if (pos < 0 || size_t(pos) >= list.size()) return false;
    return list[size_t(pos)] >= '0' && list[size_t(pos)] <= '9';
}

bool QRSplit::isalnumat(const QRSegmentData& list, int pos) {
    if (pos < 0 || size_t(pos) >= list.size()) return false;
    return QRInput::lookAnTable(list[size_t(pos)]) >= 0;
}

int QRSplit::identifyMode(int pos) const {
    if (size_t(pos) >= dataStr.size()) return T::QRCODE_ENCODE_NUL;
    // Digits are tested first because they also belong to the alphanumeric set.
    if (isdigitat(dataStr, pos)) return T::QRCODE_ENCODE_NUMERIC;
    if (isalnumat(dataStr, pos)) return T::QRCODE_ENCODE_ALPHA_NUMERIC;
    if (modeHint == T::QRCODE_ENCODE_KANJI && size_t(pos) + 1 < dataStr.size()) {
        int word = (dataStr[size_t(pos)] << 8) | dataStr[size_t(pos) + 1];
        if (QRInput::isKanjiWord(word)) return T::QRCODE_ENCODE_KANJI;
    }
    return T::QRCODE_ENCODE_BYTES;
}

// The tests return false past the end, which stops the loop there.
int QRSplit::runEnd(int pos, bool (*test)(const QRSegmentData&, int)) const {
    while (test(dataStr, pos)) ++pos;
    return pos;
}

int QRSplit::eatNum() {
    const int ln = QRSpecs::lengthIndicator(T::QRCODE_ENCODE_NUMERIC, input.version());
    int run = runEnd(0, isdigitat);
    int next = identifyMode(run);
    if (next == T::QRCODE_ENCODE_BYTES) {
        // Is a numeric segment plus one byte dearer than bytes for all? The byte segment's header
        // falls on both sides and is left out. In version 1, two digits cost 7 + 4 + 10 + 8 = 29
        // against 24 and go to eat8; three tie at 32 and stay numeric.
        int dif = N(run) + 4 + ln + B(1) - B(run + 1);
        if (dif > 0) return eat8();
    }
    if (next == T::QRCODE_ENCODE_ALPHA_NUMERIC) {
        int dif = N(run) + 4 + ln + A(1) - A(run + 1);
        if (dif > 0) return eatAn();
    }
    return input.append(T::QRCODE_ENCODE_NUMERIC, run, dataStr) < 0 ? -1 : run;
}

int QRSplit::eatAn() {
    const int la = QRSpecs::lengthIndicator(T::QRCODE_ENCODE_ALPHA_NUMERIC, input.version());
    const int ln = QRSpecs::lengthIndicator(T::QRCODE_ENCODE_NUMERIC, input.version());
    int p = 0;
    while (isalnumat(dataStr, p)) {
        if (isdigitat(dataStr, p)) {
            int q = runEnd(p, isdigitat);
            // Digits inside the run stay unless a numeric segment of their own is cheaper. After
            // two letters in version 1, six digits cost 45 against 44 and are absorbed; ten cost
            // 59 against 66 and end the run.
            int dif = A(p) + N(q - p) + 4 + ln - A(q);
            if (dif < 0) break;
            p = q;
        } else {
            ++p;
        }
    }
    int run = p;
    if (!isalnumat(dataStr, run)) {
        // In version 1, five characters before a byte cost 49 bits against 48 and go to eat8,
        // while six cost 54 against 56 and stay.
        int dif = A(run) + 4 + la + B(1) - B(run + 1);
        if (dif > 0) return eat8();
    }
    return input.append(T::QRCODE_ENCODE_ALPHA_NUMERIC, run, dataStr) < 0 ? -1 : run;
}

int QRSplit::eatKanji() {
    int p = 0;
    while (identifyMode(p) == T::QRCODE_ENCODE_KANJI) p += 2;
    return input.append(T::QRCODE_ENCODE_KANJI, p, dataStr) < 0 ? -1 : p;
}

int QRSplit::eat8() {
    const int la = QRSpecs::lengthIndicator(T::QRCODE_ENCODE_ALPHA_NUMERIC, input.version());
    const int ln = QRSpecs::lengthIndicator(T::QRCODE_ENCODE_NUMERIC, input.version());
    const int length = int(dataStr.size());
    // The front entry is already settled as a byte, so the result is at least 1 and splitString
    // moves on.
    int p = 1;
    while (p < length) {
        int mode = identifyMode(p);
        if (mode == T::QRCODE_ENCODE_KANJI) break;
        if (mode == T::QRCODE_ENCODE_NUMERIC) {
            int q = runEnd(p, isdigitat);
            // In version 1 three digits tie at 24 bits and are absorbed, while four cost 28
            // against 32 and end the segment.
            int dif = B(p) + N(q - p) + 4 + ln - B(q);
            if (dif < 0) break;
            p = q;
        } else if (mode == T::QRCODE_ENCODE_ALPHA_NUMERIC) {
            int q = runEnd(p, isalnumat);
            int dif = B(p) + A(q - p) + 4 + la - B(q);
            if (dif < 0) break;
            p = q;
        } else {
            ++p;
        }
    }
    return input.append(T::QRCODE_ENCODE_BYTES, p, dataStr) < 0 ? -1 : p;
}

int QRSplit::splitString() {
    int length = 0;
    while (!dataStr.empty()) {
        int mode = identifyMode(0);
        if (mode == T::QRCODE_ENCODE_NUMERIC) {
            length = eatNum();
        } else if (mode == T::QRCODE_ENCODE_ALPHA_NUMERIC) {
            length = eatAn();
        } else if (mode == T::QRCODE_ENCODE_KANJI) {
            length = modeHint == T::QRCODE_ENCODE_KANJI ? eatKanji() : eat8();
        } else {
            length = eat8();
        }
        // Nothing consumed would repeat the same front forever, so the loop stops here.
        if (length == 0) return 0;
        if (length < 0) return -1;
        // Only after the append, which reads the run from the front of dataStr.
        dataStr.erase(dataStr.begin(), dataStr.begin() + length);
    }
    return length;
}

const QRSegmentData& QRSplit::toUpper() {
    int p = 0;
    while (size_t(p) < dataStr.size()) {
        // Kanji pairs are skipped whole, because their second byte can look like a lowercase
        // letter.
        if (identifyMode(p) == T::QRCODE_ENCODE_KANJI) {
            p += 2;
        } else {
            int& c = dataStr[size_t(p)];
            if (c >= 'a' && c <= 'z') c -= 32;
            ++p;
        }
    }
    return dataStr;
}

}  // namespace qr
