#pragma once
// Reduces a finished frame to plain 0/1 modules.
#include "qr/encoder/QRFrame.h"

#include <string>

namespace qr {

class QRCodeTool {
public:
    // In place: every module becomes its colour bit. Returns the same frame.
    static QRFrame& binarize(QRFrame& frame);
    // Diagnostic listing: per module the code of the first digit of its decimal value, then ",".
    static std::string dumpMask(const QRFrame& frame);
};

}  // namespace qr
