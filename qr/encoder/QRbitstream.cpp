/*
 * Turns numbers and byte lists into one-bit entries, highest bit first, and packs such entries
 * back into bytes.
 */
#include "qr/encoder/QRbitstream.h"

namespace qr {
namespace {
uint8_t bitOf(int num, int shift) {
    // Shifting a 32-bit value by 32 or more is undefined, so those positions read as 0, even for a
    // negative number.
    return shift < 32 ? uint8_t((unsigned(num) >> shift) & 1u) : 0;
}
}  // namespace

QRbitstream QRbitstream::newFromNum(int bits, int num) {
    QRbitstream s;
    if (bits <= 0) return s;
    s.data.resize(size_t(bits));
    // With bits = 4 and num = 5 the entries are 0, 1, 0, 1.
    for (int i = 0; i < bits; ++i) s.data[size_t(i)] = bitOf(num, bits - 1 - i);
    return s;
}

QRbitstream QRbitstream::newFromBytes(int size, const std::vector<int>& bytes) {
    QRbitstream s;
    if (size <= 0) return s;
    s.data.reserve(size_t(size) * 8);
    for (int i = 0; i < size; ++i) {
        int byte = size_t(i) < bytes.size() ? bytes[size_t(i)] : 0;  // missing entries read as 0
        for (int b = 7; b >= 0; --b) s.data.push_back(bitOf(byte, b));
    }
    return s;
}

void QRbitstream::appendNum(int bits, int num) {
    if (bits == 0) return;
    for (int i = bits - 1; i >= 0; --i) data.push_back(bitOf(num, i));
}

void QRbitstream::appendBytes(int size, const std::vector<int>& bytes) {
    if (size == 0) return;
    append(newFromBytes(size, bytes));
}

std::vector<int> QRbitstream::toByte() const {
    std::vector<int> out;
    out.reserve((data.size() + 7) / 8);
    for (size_t i = 0; i < data.size(); i += 8) {
        int v = 0;
        // Ten bits 1111111101 give 255 and then 1, since the short last group is not shifted up.
        for (size_t j = i; j < i + 8 && j < data.size(); ++j) v = (v << 1) | data[j];
        out.push_back(v);
    }
    return out;
}

}  // namespace qr
