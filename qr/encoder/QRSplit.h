#pragma once
// Divides a text into mode segments in one greedy left-to-right pass, weighing the bits a
// denser mode saves against the header a switch costs.
#include "qr/encoder/QRInput.h"

#include <string>

namespace qr {

class QRSplit {
public:
    // Appends the segments of text to input and returns it. Throws QRError "empty string!!!"
    // for a null or empty text.
    static QRInput& splitStringToQRinput(const std::u16string* text, QRInput& input, int modeHint,
                                         bool casesensitive = true);
    static QRInput& splitStringToQRinput(const std::u16string& text, QRInput& input, int modeHint,
                                         bool casesensitive = true) {
        return splitStringToQRinput(&text, input, modeHint, casesensitive);
    }

    QRSplit(const std::u16string& text, QRInput& input, int modeHint);

    static bool isdigitat(const QRSegmentData& list, int pos);
    static bool isalnumat(const QRSegmentData& list, int pos);

    int identifyMode(int pos) const;
    int eatNum();
    int eatAn();
    int eatKanji();
    int eat8();
    int splitString();
    const QRSegmentData& toUpper();

private:
    int runEnd(int pos, bool (*test)(const QRSegmentData&, int)) const;

    QRSegmentData dataStr;  // characters not yet in a segment, front first
    QRInput& input;
    int modeHint;
};

}  // namespace qr
