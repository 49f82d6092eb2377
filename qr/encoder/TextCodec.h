#pragma once
// Text as the encoder sees it: UTF-16 code units.
#include <string>
#include <string_view>

namespace qr {

// UTF-8 to UTF-16; every malformed byte becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view utf8);
// One code unit as UTF-8 (a lone surrogate as U+FFFD).
std::string codeUnitToUtf8(int code);

}  // namespace qr
