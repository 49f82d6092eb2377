#pragma once
// A growable sequence of bits, one per entry, in transmission order.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qr {

class QRbitstream {
public:
    std::vector<uint8_t> data;  // 0 or 1 per bit

    int size() const { return int(data.size()); }
    void allocate(int n) { data.assign(size_t(n > 0 ? n : 0), 0); }
    void append(const QRbitstream& other) {
        data.insert(data.end(), other.data.begin(), other.data.end());
    }
    void append(const QRbitstream* other) {
        if (other) append(*other);
    }
    void appendNum(int bits, int num);
    void appendBytes(int size, const std::vector<int>& bytes);
    // Full groups of 8 bits, first bit highest; a shorter last group keeps its bits low.
    std::vector<int> toByte() const;

    static QRbitstream newFromNum(int bits, int num);  // lowest `bits` bits of num, MSB first
    static QRbitstream newFromBytes(int size, const std::vector<int>& bytes);
};

}  // namespace qr
