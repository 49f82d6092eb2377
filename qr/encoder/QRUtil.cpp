/*
 * Finds Reed-Solomon encoders by a linear scan of one shared list, so callers with equal
 * parameters get the same object, and repeats strings.
 */
#include "qr/encoder/QRUtil.h"

namespace qr {

std::vector<std::shared_ptr<QRRsItem>> QRUtil::items;

std::shared_ptr<QRRsItem> QRUtil::initRs(int symsize, int gfpoly, int fcr, int prim, int nroots,
                                         int pad) {
    for (const auto& rs : items) {
        if (int(rs->pad) == pad && int(rs->nroots) == nroots && int(rs->mm) == symsize &&
            int(rs->gfpoly) == gfpoly && int(rs->fcr) == fcr && int(rs->prim) == prim)
            return rs;
    }
    auto rs = QRRsItem::init_rs_char(symsize, gfpoly, fcr, prim, nroots, pad);
    // A null result is not stored, so bad parameters are tried afresh on the next call.
    if (rs) items.insert(items.begin(), rs);
    return rs;
}

std::string QRUtil::str_repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

}  // namespace qr
