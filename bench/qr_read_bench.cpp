// The reader on 200 pictures of versions 1 to 10 (detection, grid sampling and decoding), beside
// zbar reading the same pictures. Each reports its time a picture and how many texts came back.
#include "bench/WorkDone.h"
#include "bench/qr_read_pictures.h"
#include "qr/reader/QRreader.h"
#include "tests/qr/ZbarDecode.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const std::vector<qrbench::ReadPicture>& pictures() {
    static const std::vector<qrbench::ReadPicture> all = qrbench::readPictures();
    return all;
}

template <class Read>
void readAll(benchmark::State& state, Read read) {
    const auto& all = pictures();
    int texts = 0;
    for (auto _ : state) {
        texts = 0;
        for (const auto& p : all) texts += read(p.picture) == p.text;
    }
    bench::workDone(state, all.size() == 200 && texts > 0, "no text was read back");
    state.counters["read"] = texts;
    state.counters["per_picture"] = benchmark::Counter(
        double(all.size()), benchmark::Counter::kIsIterationInvariantRate |
                                benchmark::Counter::kInvert);
}

void BM_Read200Pictures(benchmark::State& state) {
    readAll(state, [](const platform::BitmapDataPtr& p) { return qr::readText(p).value_or(""); });
}

void BM_Zbar200Pictures(benchmark::State& state) {
    readAll(state, [](const platform::BitmapDataPtr& p) {
        const auto texts = qrtest::zbarDecodeAll(*p);
        return texts.empty() ? std::string() : texts.front();
    });
}

}  // namespace

BENCHMARK(BM_Read200Pictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zbar200Pictures)->Unit(benchmark::kMillisecond);
