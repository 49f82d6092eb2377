/*
 * Cuts a symbol's data codewords into Reed-Solomon blocks, computes each block's parity and hands
 * all codewords out interleaved. The constructor does the splitting through init and addBlocks;
 * getCode then walks the finished blocks with count as its only moving state. Group 1 blocks come
 * first in rsblocks, and getCode relies on that order.
 */
#include "qr/encoder/QRRawCode.h"

#include "qr/encoder/QRError.h"
#include "qr/encoder/QRUtil.h"

namespace qr {
namespace {
constexpr int GF_POLY = 0x11D;  // x^8 + x^4 + x^3 + x^2 + 1
}

QRRawCode::QRRawCode(QRInput& input) {
    auto bytes = input.getByteStream();
    if (!bytes) throw QRError("null imput string");
    datacode = std::move(*bytes);
    QREccSpec spec = {0, 0, 0, 0, 0};
    QRSpecs::getEccSpec(input.version(), input.errorCorrectionLevel(), spec);
    version = input.version();
    b1 = QRSpecs::rsBlockNum1(spec);
    dataLength = QRSpecs::rsDataLength(spec);
    eccLength = QRSpecs::rsEccLength(spec);
    ecccode.assign(size_t(eccLength), 0);
    blocks = QRSpecs::rsBlockNum(spec);
    if (init(spec) < 0) throw QRError("block alloc error");
    count = 0;
}

void QRRawCode::addBlocks(int number, int dl, int el, const std::shared_ptr<QRRsItem>& rs,
                          int& dataPos, int& eccPos) {
    for (int i = 0; i < number; ++i) {
        std::vector<int> blockData(size_t(dl), 0);
        // Entries past the end of datacode stay zero, so the block still has dl codewords.
        for (int k = 0; k < dl && size_t(dataPos + k) < datacode.size(); ++k)
            blockData[size_t(k)] = datacode[size_t(dataPos + k)];
        QRRsBlock block(dl, std::move(blockData), el, {}, rs);
        block.ecc = rs->encode_rs_char(block.data);
        // Cuts off the zeros the constructor reserved, so the parity lands at eccPos and not
        // behind them.
        ecccode.resize(size_t(eccPos));
        ecccode.insert(ecccode.end(), block.ecc.begin(), block.ecc.end());
        rsblocks.push_back(std::move(block));
        dataPos += dl;
        eccPos += el;
    }
}

int QRRawCode::init(const QREccSpec& spec) {
    int dataPos = 0, eccPos = 0;
    int dl = QRSpecs::rsDataCodes1(spec), el = QRSpecs::rsEccCodes1(spec);
    // The pad shortens the 255-symbol code to dl + el: 15 data and 18 parity codewords give 222.
    auto rs = QRUtil::initRs(8, GF_POLY, 0, 1, el, 255 - dl - el);
    if (!rs) return -1;
    addBlocks(QRSpecs::rsBlockNum1(spec), dl, el, rs, dataPos, eccPos);
    if (QRSpecs::rsBlockNum2(spec) == 0) return 0;

    dl = QRSpecs::rsDataCodes2(spec);
    el = QRSpecs::rsEccCodes2(spec);
    rs = QRUtil::initRs(8, GF_POLY, 0, 1, el, 255 - dl - el);
    if (!rs) return -1;
    addBlocks(QRSpecs::rsBlockNum2(spec), dl, el, rs, dataPos, eccPos);
    return 0;
}

int QRRawCode::getCode() {
    int ret;
    if (count < dataLength) {
        int row = count % blocks;
        int col = count / blocks;
        // Past the end of the shorter blocks only group 2 has data left. With blocks of 15, 15, 16
        // and 16, count 60 gives row 0, column 15, and b1 = 2 moves it to the third block.
        if (col >= rsblocks[0].dataLength) row += b1;
        ret = rsblocks[size_t(row)].data[size_t(col)];
    } else if (count < dataLength + eccLength) {
        int k = count - dataLength;
        ret = rsblocks[size_t(k % blocks)].ecc[size_t(k / blocks)];
    } else {
        return 0;
    }
    ++count;
    return ret;
}

}  // namespace qr
