/*
 * Scans JSON text once, overwriting literals too large for a double and recording which null each
 * became. The reader then calls next() at each null in the same order, so both sides must count
 * alike.
 */
#include "platform/store/UnreadableNumbers.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace platform {

UnreadableNumbers::UnreadableNumbers(std::string& text) {
    std::size_t nulls = 0;
    auto inNumber = [&](std::size_t i) {
        // strchr also finds the terminating zero, so a zero byte must be excluded first.
        return i < text.size() && text[i] != '\0' && std::strchr("+-.0123456789eE", text[i]);
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == 'n') {
            ++nulls;  // the only bare word with an n
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t end = i;
            while (inNumber(end)) ++end;
            const std::string literal = text.substr(i, end - i);
            // The length test keeps size() - 4 from wrapping below zero.
            if (literal.size() >= 4 && std::isinf(std::strtod(literal.c_str(), nullptr))) {
                text.replace(i, literal.size(), "null" + std::string(literal.size() - 4, ' '));
                // For [null,-1e999] the mark is {1, true}: next() gives Plain, then Negative.
                marks_.push_back({nulls++, c == '-'});
            }
            i = end - 1;
        }
    }
}

UnreadableNumbers::Null UnreadableNumbers::next() {
    const std::size_t ordinal = nulls_++;
    if (nextMark_ == marks_.size() || marks_[nextMark_].nullOrdinal != ordinal) return Null::Plain;
    return marks_[nextMark_++].negative ? Null::Negative : Null::Positive;
}

}  // namespace platform
