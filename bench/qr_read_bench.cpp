// The reader on a version-10 symbol in a 640 by 640 picture: detection, grid sampling and decoding.
#include "qr/QRCode.h"
#include "qr/reader/QRreader.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

// 260 characters of level text: a version-10 symbol at level L.
std::string versionTenText() {
    std::string t = "{\"name\":\"Bench\",\"levels\":[";
    for (int i = 0; t.size() < 260; ++i) t += std::to_string(111 + (i * 37) % 778) + ",";
    return t.substr(0, 260);
}

platform::BitmapDataPtr picture() {
    qr::QRCode encoder(qr::QRCodeErrorLevel::QRCODE_ERROR_LEVEL_LOW);
    encoder.encode(versionTenText());
    const platform::BitmapData& symbol = *encoder.bitmapData();
    if (symbol.width() != (57 + 8) * 4) return nullptr;
    auto pic = std::make_shared<platform::BitmapData>(640, 640, false, 0xFFF2F2EE);
    platform::Matrix m = platform::Matrix::translation(-symbol.width() / 2.0, -symbol.height() / 2.0);
    m.scale(1.5, 1.5);
    m.rotate(3 * M_PI / 180);
    m.translate(320, 320);
    pic->draw(symbol, m, true);
    return pic;
}

void BM_ReadVersion10In640Picture(benchmark::State& state) {
    const auto pic = picture();
    if (!pic) return state.SkipWithError("the text does not make a version-10 symbol");
    std::string text;
    for (auto _ : state) {
        qr::GetQRimage reader(pic);
        qr::QRdecode decoder;
        decoder.addEventListener(qr::QRdecoderEvent::QR_DECODE_COMPLETE,
                                 platform::ListenerKey::tagged(&text, "text"),
                                 [&](platform::Event& e) {
                                     text = dynamic_cast<qr::QRdecoderEvent&>(e).data;
                                 });
        reader.addEventListener(qr::QRreaderEvent::QR_IMAGE_READ_COMPLETE,
                                platform::ListenerKey::tagged(&decoder, "grid"),
                                [&](platform::Event& e) {
                                    decoder.setQR(dynamic_cast<qr::QRreaderEvent&>(e).data);
                                    decoder.startDecode();
                                });
        reader.process();
        benchmark::DoNotOptimize(text);
    }
    if (text != versionTenText()) state.SkipWithError("the symbol was not read back");
}
BENCHMARK(BM_ReadVersion10In640Picture)->Unit(benchmark::kMillisecond);

}  // namespace
