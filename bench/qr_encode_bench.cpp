// Encode and render of a share card's level text, and of a long 8-bit text.
#include "bench/WorkDone.h"
#include "qr/QRCode.h"
#include "tests/qr/qr_test_support.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The fixed seed gives the same text on each run, so timings compare.
std::string longText(size_t n) {
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz{}[]\",_!?'#&()";
    std::string s;
    uint32_t seed = 7;
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of this generator repeat quickly, so the index comes from bit 16 up: the
        // first seed, 1025555898, gives 15648, and 15648 % 40 = 8 picks 'i'.
        s += alphabet[(seed >> 16) % alphabet.size()];
    }
    return s;
}

void encodeAndRender(benchmark::State& state, const std::string& text) {
    // Built outside the loop, so its construction is not timed.
    qr::QRCode encoder(qr::QRCodeErrorLevel::QRCODE_ERROR_LEVEL_LOW,
                       qr::QRCodeEncodeType::QRCODE_ENCODE_BYTES);
    try {
        for (auto _ : state) {
            encoder.encode(text);
            benchmark::DoNotOptimize(encoder.bitmapData());
        }
    } catch (const qr::QRError& e) {
        bench::workDone(state, false, std::string("the text was not encoded: ") + e.what());
        return;
    }
    if (!bench::workDone(state, encoder.bitmapData() != nullptr, "no code was drawn")) return;
    // The side of the picture, not its area.
    state.counters["pixels"] = encoder.bitmapData()->width();
}

void BM_LevelCard409(benchmark::State& state) { encodeAndRender(state, qr::test::levelText()); }
// A byte-mode symbol at the low level holds at most 2953 bytes, so 2900 is near the top.
void BM_Bytes2900(benchmark::State& state) { encodeAndRender(state, longText(2900)); }

}  // namespace

BENCHMARK(BM_LevelCard409)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bytes2900)->Unit(benchmark::kMicrosecond);
