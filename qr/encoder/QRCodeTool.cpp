/*
 * Cuts frames down to their colour bits and lists modules as text; both loops stop at the row
 * count, so columns beyond a square are skipped.
 */
#include "qr/encoder/QRCodeTool.h"

namespace qr {

QRFrame& QRCodeTool::binarize(QRFrame& frame) {
    const size_t rows = frame.size();
    for (auto& row : frame)
        for (size_t x = 0; x < rows && x < row.size(); ++x) row[x] &= 1;
    return frame;
}

std::string QRCodeTool::dumpMask(const QRFrame& frame) {
    const size_t rows = frame.size();
    std::string out;
    for (const auto& row : frame) {
        for (size_t x = 0; x < rows && x < row.size(); ++x) {
            // A module of 0 gives "48,", 1 gives "49,".
            out += std::to_string(int(std::to_string(row[x])[0]));
            out += ",";
        }
    }
    return out;
}

}  // namespace qr
