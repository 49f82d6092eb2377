/*
 * Lets the encoder tests run single stages of the encoder and compare their results in readable
 * form. QRCodeProbe forwards to steps inside QRCode and reads its current symbol, while splitInput
 * prepares the QRInput that encodeMask takes. The small converters turn text into segment data or
 * number lists, and turn results back into text. Nothing here keeps state between calls.
 */
#pragma once
// Shared helpers of the encoder tests.
#include "qr/QRCode.h"
#include "qr/encoder/QRInput.h"
#include "qr/encoder/QRSplit.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace qr {

// Reaches the encoder's private steps.
struct QRCodeProbe {
    static QRCode& encodeMask(QRCode& c, QRInput& input, int mask) {
        return c.encodeMask(input, mask);
    }
    static std::optional<QRFrame> encodeString8bit(QRCode& c, const std::u16string& text,
                                                   int version, int level) {
        return c.encodeString8bit(text, version, level);
    }
    // Refers into the encoder, so a later encode can change what it shows; copy the frame to keep
    // the old modules.
    static const QRFrame& data(const QRCode& c) { return c.data; }
    static int version(const QRCode& c) { return c.version; }
    static int width(const QRCode& c) { return c.width; }
};

namespace test {

// Reads numbers separated by white space: "10 2A FF" gives 16, 42, 255. A word that does not start
// as a hex number makes std::stoi throw.
inline std::vector<int> hex(const std::string& s) {
    std::vector<int> out;
    std::istringstream in(s);
    std::string byte;
    while (in >> byte) out.push_back(std::stoi(byte, nullptr, 16));
    return out;
}

inline std::string hexOf(const std::vector<int>& v) {
    std::string out;
    // Room for three digits and the terminator; snprintf cuts anything longer.
    char buf[4];
    for (size_t i = 0; i < v.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%02X", v[i]);
        out += (i ? " " : "") + std::string(buf);
    }
    return out;
}

inline std::string bitsOf(const QRbitstream& s) {
    std::string out;
    for (auto b : s.data) out += char('0' + b);
    return out;
}

inline QRSegmentData chars(const std::u16string& s) { return QRSegmentData(s.begin(), s.end()); }

inline QRSegmentData chars(const std::string& ascii) {
    return QRSegmentData(ascii.begin(), ascii.end());
}

// An input at version 1 holding the segments of text (8-bit hint, case-sensitive).
inline QRInput splitInput(const std::string& text, int level = 0, int hint = 2) {
    QRInput input(1, level);
    // Widens byte by byte without decoding UTF-8, so the text should be ASCII.
    std::u16string u(text.begin(), text.end());
    QRSplit::splitStringToQRinput(u, input, hint, true);
    return input;
}

// The JSON text of a shared level with 80 normal cubes: 409 characters.
inline std::string levelText() {
    // Each x gives 8 * 2 = 16 cubes, so the list stops after x = 5, running from 111 to 582. That
    // is 80 * 3 digits and 79 commas, 319 characters, plus 90 around them.
    std::string cubes;
    int n = 0;
    for (int x = 1; x <= 8 && n < 80; ++x)
        for (int y = 1; y <= 8 && n < 80; ++y)
            for (int z = 1; z <= 2 && n < 80; ++z, ++n)
                cubes += (n ? "," : "") + std::to_string(100 * x + 10 * y + z);
    return "{\"name\":\"default\",\"levels\":[[" + cubes +
           "]],\"levels_2\":[[]],\"startPoints\":[[220,400]],\"cubePos\":[111]}";
}

}  // namespace test
}  // namespace qr
