#pragma once
// Arithmetic of the reader's two fields: GF(16) for format information, GF(256) for code words.
#include <array>
#include <cstddef>
#include <cstdint>

namespace qr {

// Power and logarithm tables, computed at compile time.
struct GFstatic {
    // α^p for p = 0..15 in GF(16) with x^4 + x + 1 (entry 15 repeats 1).
    static const std::array<uint32_t, 16> _power2vector_4;
    // The logarithm of each value 0..15, -1 for 0.
    static const std::array<int, 16> _vector2power_4;
    // α^p for p = 0..255 in GF(256) with x^8 + x^4 + x^3 + x^2 + 1 (entry 255 repeats 1).
    static const std::array<uint32_t, 256> _power2vector_8;
    // The logarithm of each value 0..255, -1 for 0.
    static const std::array<int, 256> _vector2power_8;
};

// A field element with value semantics; a negative power stands for zero.
template <int Bits>
class GFNum {
public:
    static constexpr int kOrder = (1 << Bits) - 1;  // powers run mod 15 or mod 255

    explicit GFNum(int power = -1) { setPower(power); }
    static GFNum fromVector(uint32_t v) {
        GFNum n;
        n.setVector(v);
        return n;
    }

    void setPower(int p);
    void setVector(uint32_t v);
    uint32_t getVector() const { return _vector; }
    int getPower() const { return _power; }
    bool isZero() const { return _power < 0; }

    GFNum plus(const GFNum& o) const { return fromVector(_vector ^ o._vector); }
    GFNum multiply(const GFNum& o) const {
        if (isZero() || o.isZero()) return GFNum(-1);
        return GFNum(_power + o._power);
    }
    // Zero has no inverse; it gives zero.
    GFNum inverse() const { return isZero() ? GFNum(-1) : GFNum(kOrder - _power); }

private:
    uint32_t _vector = 0;
    int _power = -1;
};

using G4Num = GFNum<4>;
using G8Num = GFNum<8>;

}  // namespace qr
