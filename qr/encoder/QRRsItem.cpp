/*
 * Builds a field's log and antilog tables and a generator polynomial, then divides data by that
 * polynomial to get the parity symbols. init_rs_char has to run first, since encode_rs_char only
 * reads the tables it fills. Products are sums of logs reduced by modnn, and zero, which has no
 * log, is represented by nn.
 */
#include "qr/encoder/QRRsItem.h"

namespace qr {

unsigned QRRsItem::A0 = 0;
unsigned QRRsItem::NN = 0;

// Reduces modulo nn without a division, because 2^mm leaves 1 modulo nn. With nn = 255, 600
// becomes 345, then 1 + 89 = 90.
int QRRsItem::modnn(int x) const {
    while (x >= int(nn)) {
        x -= int(nn);
        x = (x >> mm) + (x & int(nn));
    }
    return x;
}

std::shared_ptr<QRRsItem> QRRsItem::init_rs_char(int symsize, int gfpoly, int fcr, int prim,
                                                 int nroots, int pad) {
    // A symsize of 0 passes here but leaves no valid prim below.
    if (symsize < 0 || symsize > 8) return nullptr;
    const int size = 1 << symsize;
    if (fcr < 0 || fcr >= size) return nullptr;
    if (prim <= 0 || prim >= size) return nullptr;
    if (nroots < 0 || nroots >= size) return nullptr;
    if (pad < 0 || pad >= size - nroots) return nullptr;

    auto rs = std::make_shared<QRRsItem>();
    rs->mm = unsigned(symsize);
    rs->nn = unsigned(size - 1);
    rs->pad = unsigned(pad);
    const int nn = int(rs->nn);
    rs->alpha_to.assign(size_t(nn + 1), 0);
    rs->index_of.assign(size_t(nn + 1), 0);
    A0 = NN = rs->nn;
    rs->index_of[0] = nn;
    rs->alpha_to[size_t(A0)] = 0;

    int sr = 1;
    for (int i = 0; i < nn; ++i) {
        rs->index_of[size_t(sr)] = i;
        rs->alpha_to[size_t(i)] = sr;
        sr <<= 1;
        // Folds an overflowing power back into the field: under 0x11D, 0x80 shifts to 0x100 and
        // becomes 0x1D.
        if (sr & (1 << symsize)) sr ^= gfpoly;
        sr &= nn;
    }
    if (sr != 1) return nullptr;

    rs->genpoly.assign(size_t(nroots + 1), 0);
    rs->fcr = unsigned(fcr);
    rs->prim = unsigned(prim);
    rs->nroots = unsigned(nroots);
    rs->gfpoly = unsigned(gfpoly);

    int iprim = 1;
    while (iprim % prim != 0) iprim += nn;
    rs->iprim = unsigned(iprim / prim);

    auto& g = rs->genpoly;
    // value * alpha^power, for a non-zero value
    auto times = [&](int value, int power) {
        return rs->alpha_to[size_t(rs->modnn(rs->index_of[size_t(value)] + power))];
    };
    g[0] = 1;
    for (int i = 0, root = fcr * prim; i < nroots; ++i, root += prim) {
        g[size_t(i + 1)] = 1;
        // Multiplies g by x + alpha^root. Running j downwards reads g[j - 1] before it is
        // overwritten. Roots 0 and 1 give the coefficients 2, 3, 1, constant term first.
        for (int j = i; j > 0; --j) {
            int coefficient = g[size_t(j)];
            g[size_t(j)] = g[size_t(j - 1)] ^ (coefficient != 0 ? times(coefficient, root) : 0);
        }
        g[0] = times(g[0], root);
    }
    for (int i = 0; i <= nroots; ++i) g[size_t(i)] = rs->index_of[size_t(g[size_t(i)])];
    return rs;
}

std::vector<int> QRRsItem::encode_rs_char(const std::vector<int>& data) const {
    return encode_rs_char(data.data(), data.size());
}

std::vector<int> QRRsItem::encode_rs_char(const int* data, size_t count) const {
    const int n = int(nroots);
    std::vector<int> parity(size_t(n), 0);
    // No room for data: the parity stays zero.
    if (pad >= nn - nroots) return parity;
    const int length = int(nn - nroots - pad);
    for (int i = 0; i < length; ++i) {
        // Data shorter than the block is read as if zeros followed it.
        int symbol = size_t(i) < count ? data[i] : 0;
        int feedback = index_of[size_t((symbol ^ (n ? parity[0] : 0)) & int(nn))];
        if (feedback != int(nn)) {
            // The leading coefficient is 1, so its log is 0; adding nn keeps the argument of modnn
            // from going negative.
            feedback = modnn(int(nn) - genpoly[size_t(n)] + feedback);
            for (int j = 1; j < n; ++j)
                parity[size_t(j)] ^= alpha_to[size_t(modnn(feedback + genpoly[size_t(n - j)]))];
        }
        if (n == 0) continue;
        // Shift down by one and bring in the new last symbol.
        for (int j = 0; j < n - 1; ++j) parity[size_t(j)] = parity[size_t(j + 1)];
        parity[size_t(n - 1)] =
            feedback != int(nn) ? alpha_to[size_t(modnn(feedback + genpoly[0]))] : 0;
    }
    return parity;
}

}  // namespace qr
