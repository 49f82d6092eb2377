#pragma once
// The error the encoder raises to its caller; what() is one of its fixed message texts.
#include <stdexcept>
#include <string>

namespace qr {

class QRError : public std::runtime_error {
public:
    explicit QRError(const std::string& message) : std::runtime_error(message) {}
    int errorID() const { return 0; }
};

}  // namespace qr
