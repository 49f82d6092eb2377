/*
 * Turns the argument list into an Options value, or into an error message that stops the parse at
 * the first bad argument. The parser walks the list once, splits an inline value off at "=", and
 * hands number texts to two strict helpers that accept only a complete match. Options read before
 * an error stay filled in, so a caller must look at the error before it uses them. When an option
 * is repeated, the last one wins.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>

namespace app {

namespace {

// The whole text must be a number: "1.5x" leaves p short of end, and an empty text is an error.
// The finite test matters because from_chars also reads "nan", which would slip through a caller's
// range check, as both comparisons with it are false.
bool parseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

// "10.5" stops at the dot and is refused; a number too large for a long comes back as an error
// code, not a wrapped value.
bool parseCount(const std::string& text, long& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

}  // namespace

std::string usage() {
    return "Usage: cubegame [options]\n"
           "\n"
           "  --data-dir DIR     folder for saved progress (default: $XDG_DATA_HOME/cube-puzzle,\n"
           "                     or ~/.local/share/cube-puzzle)\n"
           "  --gallery-dir DIR  folder used as the photo gallery for level cards\n"
           "                     (default: the \"gallery\" folder inside the data folder)\n"
           "  --scale S          window scale factor (1 = 480x800); default fits the screen\n"
           "  --headless         run without a window, on a virtual clock\n"
           "  --frames N         quit after N frames (headless default: 1)\n"
           "  --screenshot FILE  write the last frame as a PNG file on exit\n"
           "  --help             show this help\n";
}

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool inlineValue = false;
        // "--scale=2" becomes "--scale" and "2". Only the first "=" splits, so "--data-dir=a=b"
        // keeps "a=b" as its value.
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        auto takeValue = [&]() -> bool {
            if (inlineValue) return true;
            if (i + 1 >= args.size()) {
                r.error = arg + " needs a value";
                return false;
            }
            // Advancing i here keeps the loop from reading the value as an option of its own.
            value = args[++i];
            return true;
        };
        auto noValue = [&]() -> bool {
            if (inlineValue) r.error = arg + " takes no value";
            return !inlineValue;
        };

        if (arg == "--help" || arg == "-h") {
            if (!noValue()) return r;
            o.help = true;
        } else if (arg == "--headless") {
            if (!noValue()) return r;
            o.headless = true;
        } else if (arg == "--data-dir" || arg == "--gallery-dir" || arg == "--screenshot") {
            if (!takeValue()) return r;
            if (value.empty()) {
                r.error = arg + " needs a non-empty value";
                return r;
            }
            (arg == "--data-dir" ? o.dataDir : arg == "--gallery-dir" ? o.galleryDir
                                                                      : o.screenshot) = value;
        } else if (arg == "--scale") {
            if (!takeValue()) return r;
            if (!parseNumber(value, o.scale) || o.scale < 0.25 || o.scale > 8) {
                r.error = "--scale wants a number from 0.25 to 8, not '" + value + "'";
                return r;
            }
        } else if (arg == "--frames") {
            if (!takeValue()) return r;
            if (!parseCount(value, o.frames) || o.frames < 1) {
                r.error = "--frames wants a whole number of at least 1, not '" + value + "'";
                return r;
            }
        } else {
            // Quotes args[i], not arg, so the message shows the text as typed, with its "=value"
            // part.
            r.error = "unknown option '" + args[i] + "'";
            return r;
        }
    }
    return r;
}

}  // namespace app
