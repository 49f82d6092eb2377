#pragma once
// What one symbol carries (version, level, segments) and how it becomes data codewords:
// version search, segment bits, terminator and pad codewords.
#include "qr/encoder/QRInputItem.h"

#include <array>
#include <optional>
#include <vector>

namespace qr {

class QRInput {
public:
    // Throws QRError "Invalid version no" for a version outside 0..40 or a level above 3.
    explicit QRInput(int version = 0, int level = 0);

    std::vector<QRInputItem> items;

    int version() const { return _version; }
    void setVersion(int version);  // "Invalid version no" outside 0..40
    int errorCorrectionLevel() const { return _level; }
    void setErrorCorrectionLevel(int level);  // "Invalid ECLEVEL" above 3

    void appendEntry(QRInputItem entry);
    // 0, or -1 when the segment is refused (the list is then unchanged).
    int append(int mode, int size, const QRSegmentData& data);
    int insertStructuredAppendHeader(int size, int index, int parity);
    int calcParity() const;

    int estimateBitStreamSize(int version) const;
    int estimateVersion() const;
    int createBitStream();
    int convertData();  // may throw "WRONG VERSION"
    QRbitstream& appendPaddingBit(QRbitstream& stream) const;
    std::optional<QRbitstream> mergeBitStream();
    std::optional<QRbitstream> getBitStream();
    // Exactly the version's data codewords at the level; nullopt when a segment cannot be
    // encoded. May throw "WRONG VERSION".
    std::optional<std::vector<int>> getByteStream();

    static const std::array<int, 128> anTable;
    static int lookAnTable(int code);
    static bool checkModeNum(int size, const QRSegmentData& data);
    static int estimateBitsModeNum(int size);
    static bool checkModeAn(int size, const QRSegmentData& data);
    static int estimateBitsModeAn(int size);
    static int estimateBitsMode8(int size);
    static int estimateBitsModeKanji(int size);
    static bool checkModeKanji(int size, const QRSegmentData& data);
    static bool check(int mode, int size, const QRSegmentData& data);
    static int lengthOfCode(int mode, int version, int bits);
    // True for a Shift JIS double byte in the Kanji ranges.
    static bool isKanjiWord(int word);

private:
    int _version;
    int _level;
};

}  // namespace qr
