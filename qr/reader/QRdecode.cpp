/*
 * Turns a module matrix into code words and drives the rest of the decoding. setQR stores the
 * matrix; startDecode then takes it through format recovery, unmasking, marking of the function
 * modules, the zigzag read, error correction and segment parsing, and returns without an event at
 * the first stage that fails. _makeFixed and _getWords share _fixed: the first rebuilds it and the
 * second uses it up while reading, so they must run as a pair.
 */
#include "qr/reader/QRdecode.h"

#include "qr/reader/ReaderTables.h"

namespace qr {

namespace {

// i is the row and j the column; true means the module is flipped. For mask 4 at i = 2, j = 3 the
// sum is 1 + 1 = 2, which is even, so it flips.
bool maskCondition(int mask, int i, int j) {
    switch (mask) {
        case 0: return (i + j) % 2 == 0;
        case 1: return i % 2 == 0;
        case 2: return j % 3 == 0;
        case 3: return (i + j) % 3 == 0;
        case 4: return (i / 2 + j / 3) % 2 == 0;
        case 5: return (i * j) % 2 + (i * j) % 3 == 0;
        case 6: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
        case 7: return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
    }
    return false;
}

// The format word evaluated at α^power, bit k the coefficient of x^k.
G4Num evaluate(const std::array<int, 15>& bits, int power) {
    G4Num sum(-1);
    // Exponents reach 14 * 5 = 70, so this relies on G4Num to reduce them. The start value -1
    // stands for the zero element.
    for (int k = 0; k < 15; ++k)
        if (bits[size_t(k)]) sum = sum.plus(G4Num(k * power));
    return sum;
}

}  // namespace

// The standard's format mask, stored with the x^14 bit first, which is why _decode15_5 indexes it
// with 14 - k.
QRdecode::QRdecode() : _xorPattern{1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0} {}

void QRdecode::setQR(ModuleMatrix qr) {
    _qr = std::move(qr);
    const int rows = int(_qr.size());
    // 25 rows give (25 - 17) / 4 = 2; fewer than 17 give 0 instead of a wrapped negative number.
    _qrVersion = rows >= 17 ? unsigned((rows - 17) / 4) : 0;
}

// _unmask and _getWords use a single size for both axes, so the matrix must be square before they
// run.
bool QRdecode::validShape() const {
    if (_qr.size() < 21) return false;
    for (const auto& row : _qr)
        if (row.size() != _qr.size()) return false;
    return true;
}

int QRdecode::_getQR(int x, int y) const {
    if (y < 0 || size_t(y) >= _qr.size() || x < 0 || size_t(x) >= _qr[size_t(y)].size()) return 0;
    return _qr[size_t(y)][size_t(x)] == 1 ? 1 : 0;
}

// Positions outside the grid count as fixed, so the zigzag read passes over them.
int QRdecode::_isFixed(int x, int y) const {
    if (y < 0 || size_t(y) >= _fixed.size() || x < 0 || size_t(x) >= _fixed.size()) return 1;
    return _fixed[size_t(y)][size_t(x)];
}

void QRdecode::startDecode(std::any tag) {
    if (!validShape()) return;
    const int version = int(_qrVersion);
    if (version < kMinReadVersion || version > kMaxReadVersion) return;
    const std::optional<FormatBits> format = _decode15_5();
    if (!format) return;
    // The three mask bits form a number from 0 to 7: 1, 0, 1 gives mask 5.
    const int mask = (*format)[2] * 4 + (*format)[3] * 2 + (*format)[4];
    const ModuleMatrix unmasked = _unmask(mask);
    _makeFixed();
    const std::vector<int> data = _ReedSolomon(_getWords(unmasked), *format, version);
    if (data.empty()) return;
    auto [flag, text] = _readData(data, version);
    if (flag == 0) return;
    QRdecoderEvent event(QRdecoderEvent::QR_DECODE_COMPLETE, text, {std::move(tag)});
    dispatchEvent(event);
}

// Reads the 15 bits, removes the format mask and corrects them as a BCH word: the syndromes s1, s3
// and s5 give the coefficients of a cubic whose roots α^k name the wrong bits. kPlaces holds (x,
// y) for x^0 up to x^14 and steps over row 6 and column 6, which belong to the timing patterns.
std::optional<FormatBits> QRdecode::_decode15_5() const {
    static constexpr int kPlaces[15][2] = {{8, 0}, {8, 1}, {8, 2}, {8, 3}, {8, 4},
                                           {8, 5}, {8, 7}, {8, 8}, {7, 8}, {5, 8},
                                           {4, 8}, {3, 8}, {2, 8}, {1, 8}, {0, 8}};
    std::array<int, 15> bits{};
    for (int k = 0; k < 15; ++k)
        bits[size_t(k)] = _getQR(kPlaces[k][0], kPlaces[k][1]) ^ _xorPattern[size_t(14 - k)];

    const G4Num s1 = evaluate(bits, 1), s3 = evaluate(bits, 3), s5 = evaluate(bits, 5);
    const G4Num s2 = s1.multiply(s1);
    const G4Num sigma1 = s1;
    const G4Num numerator = s5.plus(s2.multiply(s3));
    const G4Num denominator = s3.plus(s1.multiply(s2));
    // One wrong bit makes both terms zero, and sigma2 = 0 is then right. With bit 3 wrong, s1 =
    // α^3, s3 = α^9 and s5 = α^15 = 1, so sigma3 is zero too and the cubic becomes x^2·(x + α^3),
    // which vanishes at k = 3 alone.
    const G4Num sigma2 = numerator.isZero() || denominator.isZero()
                             ? G4Num(-1)
                             : numerator.multiply(denominator.inverse());
    const G4Num sigma3 = s3.plus(sigma1.multiply(s2)).plus(sigma2.multiply(s1));
    // Flip every position where the locator polynomial vanishes, then require a code word.
    for (int k = 0; k < 15; ++k) {
        const G4Num x(k);
        const G4Num value = x.multiply(x).multiply(x)
                                .plus(sigma1.multiply(x).multiply(x))
                                .plus(sigma2.multiply(x))
                                .plus(sigma3);
        if (value.isZero()) bits[size_t(k)] ^= 1;
    }
    if (!evaluate(bits, 1).isZero() || !evaluate(bits, 3).isZero() || !evaluate(bits, 5).isZero())
        return std::nullopt;
    // The code is systematic, so the five information bits are the top coefficients.
    return FormatBits{bits[14], bits[13], bits[12], bits[11], bits[10]};
}

// Flips function modules along with the data; _getWords steps over those, so their values here do
// not matter.
ModuleMatrix QRdecode::_unmask(int mask) const {
    const int n = int(_qr.size());
    ModuleMatrix out(size_t(n), std::vector<int>(size_t(n), 0));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            out[size_t(i)][size_t(j)] = _getQR(j, i) ^ (maskCondition(mask, i, j) ? 1 : 0);
    return out;
}

void QRdecode::_makeFixed() {
    const int v = int(_qrVersion), n = 4 * v + 17;
    _fixed.assign(size_t(n), std::vector<int>(size_t(n), 0));
    auto mark = [&](int x0, int y0, int w, int h) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if (x >= 0 && y >= 0 && x < n && y < n) _fixed[size_t(y)][size_t(x)] = 1;
    };
    // Finders with separators, and the format areas with the dark module.
    mark(0, 0, 9, 9);
    mark(n - 8, 0, 8, 9);
    mark(0, n - 8, 9, 8);
    // Timing patterns.
    mark(0, 6, n, 1);
    mark(6, 0, 1, n);
    // Alignment patterns.
    std::vector<int> centres;
    // Version 7 has n = 45 and centres 6, 22 and 38; version 2 has n = 25 and the single centre
    // 18.
    if (v >= 7)
        centres = {6, 2 * v + 8, 4 * v + 10};
    else if (v >= 2)
        centres = {n - 7};
    for (int cy : centres) {
        for (int cx : centres) {
            const bool nearFinder = (cx == 6 && cy == 6) || (cx == 6 && cy == n - 7) ||
                                    (cx == n - 7 && cy == 6);
            if (!nearFinder) mark(cx - 2, cy - 2, 5, 5);
        }
    }
    // Version information.
    if (v >= 7) {
        mark(n - 11, 0, 3, 6);
        mark(0, n - 11, 6, 3);
    }
}

// Walks two-column strips from the right edge, alternately up and down, taking the right module
// before the left. It stops at the version's word count, which leaves remainder bits unread. A
// matrix that runs out early gives a shorter list, which _ReedSolomon rejects.
std::vector<CodeWord> QRdecode::_getWords(const ModuleMatrix& unmasked) {
    const int n = int(_fixed.size());
    const size_t total = size_t(totalCodewords(int(_qrVersion)));
    std::vector<CodeWord> words;
    CodeWord word{};
    int bit = 0;
    bool upward = true;
    for (int right = n - 1; right > 0 && words.size() < total; right -= 2) {
        // With n = 21 the strips start at 20, 18, .. 8, then 5, 3 and 1, so column 0 is still read
        // as the left half of the last one.
        if (right == 6) right = 5;  // the vertical timing pattern takes a whole column
        for (int step = 0; step < n && words.size() < total; ++step) {
            const int y = upward ? n - 1 - step : step;
            for (int x = right; x >= right - 1 && words.size() < total; --x) {
                if (_isFixed(x, y)) continue;
                // Marking the module as read changes _fixed, so another read needs _makeFixed
                // first.
                _fixed[size_t(y)][size_t(x)] = 1;
                word[size_t(bit++)] = unmasked[size_t(y)][size_t(x)];
                if (bit == 8) {
                    words.push_back(word);
                    bit = 0;
                }
            }
        }
        upward = !upward;
    }
    return words;
}

int QRdecode::_readByteData(const CodeWord& bits) {
    int v = 0;
    for (int b : bits) v = (v << 1) | (b & 1);
    return v;
}

}  // namespace qr
