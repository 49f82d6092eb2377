#pragma once
// The codewords of one symbol: data split into Reed-Solomon blocks, each block's
// error-correction codewords, handed out one at a time in interleaved order.
#include "qr/encoder/QRInput.h"
#include "qr/encoder/QRRsItem.h"
#include "qr/encoder/QRSpecs.h"

#include <memory>
#include <vector>

namespace qr {

class QRRsBlock {
public:
    QRRsBlock(int dl, std::vector<int> dataWords, int el, std::vector<int> eccWords,
              std::shared_ptr<QRRsItem> encoder)
        : dataLength(dl),
          data(std::move(dataWords)),
          eccLength(el),
          ecc(std::move(eccWords)),
          rs(std::move(encoder)) {}

    int dataLength;
    std::vector<int> data;
    int eccLength;
    std::vector<int> ecc;
    std::shared_ptr<QRRsItem> rs;
};

class QRRawCode {
public:
    // Asks the input for its data codewords. Throws QRError "null imput string" when there are
    // none and "block alloc error" when the blocks cannot be built; passes on "WRONG VERSION".
    explicit QRRawCode(QRInput& input);

    int init(const QREccSpec& spec);  // 0, or -1 when group 2 has no encoder
    int getCode();                    // the next codeword, 0 after the last

    int version = 0;
    std::vector<int> datacode;
    std::vector<int> ecccode;
    int blocks = 0;
    std::vector<QRRsBlock> rsblocks;
    int count = 0;
    int dataLength = 0;
    int eccLength = 0;
    int b1 = 0;

private:
    void addBlocks(int number, int dl, int el, const std::shared_ptr<QRRsItem>& rs, int& dataPos,
                   int& eccPos);
};

}  // namespace qr
