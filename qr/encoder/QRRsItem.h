#pragma once
// A Reed-Solomon encoder over GF(2^mm): field tables and generator polynomial.
#include <cstdint>
#include <memory>
#include <vector>

namespace qr {

class QRRsItem {
public:
    static unsigned A0;  // nn of the last item made; the log of zero
    static unsigned NN;

    // Null for bad parameters or a field polynomial that is not primitive.
    static std::shared_ptr<QRRsItem> init_rs_char(int symsize, int gfpoly, int fcr, int prim,
                                                  int nroots, int pad);

    int modnn(int x) const;
    // The nroots parity symbols of the first nn - nroots - pad entries of data.
    std::vector<int> encode_rs_char(const std::vector<int>& data) const;
    std::vector<int> encode_rs_char(const int* data, size_t count) const;

    unsigned mm = 0;
    unsigned nn = 0;
    std::vector<int> alpha_to;
    std::vector<int> index_of;
    std::vector<int> genpoly;  // log form, genpoly[0] the constant term
    unsigned nroots = 0;
    unsigned fcr = 0;
    unsigned prim = 0;
    unsigned iprim = 0;
    unsigned pad = 0;
    unsigned gfpoly = 0;
};

}  // namespace qr
