// Encode and render of a share card's level text, and of a long 8-bit text.
#include "qr/QRCode.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The JSON text of a shared level with 80 cubes: 409 characters.
std::string levelText() {
    std::string cubes;
    int n = 0;
    for (int x = 1; x <= 8 && n < 80; ++x)
        for (int y = 1; y <= 8 && n < 80; ++y)
            for (int z = 1; z <= 2 && n < 80; ++z, ++n)
                cubes += (n ? "," : "") + std::to_string(100 * x + 10 * y + z);
    return "{\"name\":\"default\",\"levels\":[[" + cubes +
           "]],\"levels_2\":[[]],\"startPoints\":[[220,400]],\"cubePos\":[111]}";
}

std::string longText(size_t n) {
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz{}[]\",_!?'#&()";
    std::string s;
    uint32_t seed = 7;
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        s += alphabet[(seed >> 16) % alphabet.size()];
    }
    return s;
}

void encodeAndRender(benchmark::State& state, const std::string& text) {
    qr::QRCode encoder(qr::QRCodeErrorLevel::QRCODE_ERROR_LEVEL_LOW,
                       qr::QRCodeEncodeType::QRCODE_ENCODE_BYTES);
    for (auto _ : state) {
        encoder.encode(text);
        benchmark::DoNotOptimize(encoder.bitmapData());
    }
    state.counters["pixels"] = encoder.bitmapData()->width();
}

void BM_LevelCard409(benchmark::State& state) { encodeAndRender(state, levelText()); }
void BM_Bytes2900(benchmark::State& state) { encodeAndRender(state, longText(2900)); }

}  // namespace

BENCHMARK(BM_LevelCard409)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bytes2900)->Unit(benchmark::kMicrosecond);
