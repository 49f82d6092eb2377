#pragma once
// Number literals of a JSON text that no double holds ("1e999"), which the parser refuses: they
// are written over with nulls so that the text can be read, and a reader tells each such null
// from a null of the text as it meets them.
#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// The parser's error number for such a literal.
inline constexpr int kNumberOverflowError = 406;

class UnreadableNumbers {
public:
    UnreadableNumbers() = default;  // a text without any
    // Writes each such literal outside strings in `text` over with "null" and blanks (the same
    // length).
    explicit UnreadableNumbers(std::string& text);

    enum class Null { Plain, Positive, Negative };
    // What the next null of the text stands for: to be called for every null, in text order.
    Null next();

private:
    struct Mark {
        std::size_t nullOrdinal;  // among the text's nulls
        bool negative;
    };
    std::vector<Mark> marks_;
    std::size_t nextMark_ = 0;
    std::size_t nulls_ = 0;  // nulls met so far
};

}  // namespace platform
