/*
 * Builds power and logarithm tables for both fields. An element keeps both forms, each setter
 * looking up the other one, so addition can work on vectors and multiplication on powers.
 */
#include "qr/reader/GaloisField.h"

namespace qr {

using std::size_t;

namespace {

template <size_t N>
constexpr std::array<uint32_t, N> powers(uint32_t poly) {
    std::array<uint32_t, N> t{};
    uint32_t v = 1;
    for (size_t p = 0; p + 1 < N; ++p) {
        t[p] = v;
        v <<= 1;
        // N is the first bit outside the field. In GF(16), 8 doubles to 16, and 16 ^ 0x13 = 3.
        if (v & N) v ^= poly;
    }
    t[N - 1] = 1;
    return t;
}

template <size_t N>
constexpr std::array<int, N> logarithms(const std::array<uint32_t, N>& pow) {
    std::array<int, N> t{};
    t[0] = -1;
    // Stopping before the repeated last entry keeps the logarithm of 1 at 0.
    for (size_t p = 0; p + 1 < N; ++p) t[pow[p]] = int(p);
    return t;
}

}  // namespace

const std::array<uint32_t, 16> GFstatic::_power2vector_4 = powers<16>(0x13);
const std::array<int, 16> GFstatic::_vector2power_4 = logarithms(powers<16>(0x13));
const std::array<uint32_t, 256> GFstatic::_power2vector_8 = powers<256>(0x11d);
const std::array<int, 256> GFstatic::_vector2power_8 = logarithms(powers<256>(0x11d));

template <int Bits>
void GFNum<Bits>::setPower(int p) {
    if (p < 0) {
        _power = p;
        _vector = 0;
        return;
    }
    // Powers wrap: 200 + 100 in GF(256) becomes 45.
    _power = p % kOrder;
    _vector = Bits == 4 ? GFstatic::_power2vector_4[size_t(_power)]
                        : GFstatic::_power2vector_8[size_t(_power)];
}

template <int Bits>
void GFNum<Bits>::setVector(uint32_t v) {
    _vector = v & uint32_t(kOrder);
    _power = Bits == 4 ? GFstatic::_vector2power_4[_vector] : GFstatic::_vector2power_8[_vector];
}

template class GFNum<4>;
template class GFNum<8>;

}  // namespace qr
