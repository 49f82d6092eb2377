// What the gallery's picker and a pick cost a player, in a headless run whose frames go on at 60 a
// second on the real clock, as in a window (a Release build):
//
//   picker_cost write DIR PHOTOS CARDS   writes a gallery: PHOTOS camera photos (4000 x 3000
//                          baseline JPEG, quality 90, colour at half resolution, as a phone saves
//                          them) and CARDS level cards (480 x 640 PNG, as the game saves them),
//                          a card every fourth picture from the newest
//   picker_cost photo FILE writes such a camera photo of a card: the card at twice its size in
//                          the middle of the photo
//   picker_cost fill DIR   opens the picker on DIR and turns its pages as each fills; prints when
//                          each page filled and each card showed (seconds from the picker's
//                          opening), then the CPU time and peak memory of the process
//   picker_cost pick FILE  picks FILE and prints the time until it is read, its CPU time, its size
//                          and whether a card's code is found in it
//   picker_cost list DIR COUNT  writes COUNT empty picture files into DIR (a listing reads names
//                          and dates only), then prints the CPU time of listing DIR as the picker
//                          does (median of 5)
//   picker_cost read FILE  the CPU time of reading the JPEG FILE at photo size and at a
//                          thumbnail's (medians of 5), beside the decoder's own decode at the
//                          scale the read ends at and at full size: what the game adds to the
//                          decoder's work
//
// Only the picker's and the loader's own interfaces are used, so that this file builds as it is
// against earlier versions of the game: bench/picker_costs.sh runs such builds one beside the
// other.
#include "bench/hostile_pictures.h"
#include "platform/Runtime.h"
#include "platform/media/BarcodeDecoder.h"
#include "platform/media/GalleryFiles.h"
#include "platform/media/GalleryPicker.h"
#include "platform/media/ImageFiles.h"
#include "platform/media/Loader.h"
#include "qr/QRCode.h"

#include <jpeglib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace platform;
using Clock = std::chrono::steady_clock;

const char* kCardText =
    R"({"name":"bench","levels":[[111,112,121,122,131,132,211,212,221,222,231,232]],)"
    R"("levels_2":[[311]],"startPoints":[[220,400]],"cubePos":[232]})";
constexpr int kPhotoWidth = 4000, kPhotoHeight = 3000;

double processCpuSeconds() {
    rusage use{};
    ::getrusage(RUSAGE_SELF, &use);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

double peakMegabytes() {
    rusage use{};
    ::getrusage(RUSAGE_SELF, &use);
    return double(use.ru_maxrss) / 1024;
}

// A card as the game saves it: white, a title band, the code filling most of its width.
BitmapDataPtr cardPicture() {
    qr::QRCode code;
    code.encode(kCardText);
    const auto qr = code.bitmapData();
    auto card = std::make_shared<BitmapData>(480, 640, false, 0xFFFFFFFF);
    card->fillRect({0, 0, 480, 80}, 0xFFFFC2AE);
    const double scale = std::max(1, 384 / qr->width());
    Matrix m;
    m.scale(scale, scale);
    m.translate((480 - qr->width() * scale) / 2, 100);
    card->draw(*qr, m);
    return card;
}

// A camera photo, with `card` in its middle at `scale` times its size when given.
hostile::Bytes photo(const BitmapDataPtr& card = nullptr, int scale = 1) {
    const int left = card ? (kPhotoWidth - card->width() * scale) / 2 : 0;
    const int top = card ? (kPhotoHeight - card->height() * scale) / 2 : 0;
    return hostile::jpegBytes(
        {.width = kPhotoWidth, .height = kPhotoHeight, .quality = 90},
        [&](int x, int y, int k) {
            const int cx = (x - left) / scale, cy = (y - top) / scale;
            if (card && x >= left && y >= top && cx < card->width() && cy < card->height())
                return std::uint8_t(card->getPixel32(cx, cy) >> (16 - 8 * k));
            return hostile::photoSample(x, y, k, kPhotoWidth, kPhotoHeight);
        });
}

int write(const fs::path& dir, int photos, int cards) {
    fs::create_directories(dir);
    const hostile::Bytes camera = photo();
    const std::vector<unsigned char> card = encodePng(*cardPicture());
    const auto now = fs::file_time_type::clock::now();
    for (int i = 0, photosWritten = 0, cardsWritten = 0; i < photos + cards; ++i) {
        const bool isCard = cardsWritten < cards && (i % 4 == 3 || photosWritten == photos);
        const std::string name = isCard ? "card-" + std::to_string(++cardsWritten) + ".png"
                                        : "photo-" + std::to_string(++photosWritten) + ".jpg";
        hostile::writeBytes(dir / name, isCard ? hostile::Bytes(card) : camera);
        // Newest first: the first written is the newest.
        fs::last_write_time(dir / name, now - std::chrono::minutes(i));
    }
    return 0;
}

// A headless run whose frames go on at 60 a second of the real clock, as a window's do.
class WindowRun {
public:
    WindowRun() {
        rt_.useRealClock([start = Clock::now()] {
            return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        });
    }
    Runtime& rt() { return rt_; }
    double seconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }
    // Runs frames until `done` holds or a minute has passed.
    template <class Done>
    bool frameUntil(Done done) {
        auto next = Clock::now();
        while (!done()) {
            if (seconds() > 60) return false;
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
            rt_.step();
        }
        return true;
    }

private:
    Runtime rt_;
    Clock::time_point start_ = Clock::now();
};

void tap(Runtime& rt, const DisplayObject& target) {
    const Rectangle b = target.getBounds(&rt.stage());
    rt.touch(TouchPhase::Begin, b.x + b.width / 2, b.y + b.height / 2);
    rt.touch(TouchPhase::End, b.x + b.width / 2, b.y + b.height / 2);
}

// Tells that the work the figures are of did not happen; the command then exits with 1.
int notDone(const std::string& what) {
    std::fprintf(stderr, "picker_cost: %s; no figure\n", what.c_str());
    return 1;
}

int fill(const fs::path& dir) {
    const GalleryListing listing = listGallery(dir);
    const std::vector<fs::path> pictures = listing.pictures;
    if (pictures.empty()) return notDone("no pictures in " + dir.string());
    const double cpu = processCpuSeconds();
    WindowRun run;
    showGalleryPicker(run.rt().stage(), listing, {});
    std::vector<double> shown(pictures.size(), -1);
    const int pages = int(pictures.size() + 8) / 9;
    for (int page = 0; page < pages; ++page) {
        auto card = run.rt().stage().child<Sprite>(kGalleryPickerName)->child<Sprite>("card");
        const int first = page * 9, last = std::min(first + 9, int(pictures.size()));
        const bool filled = run.frameUntil([&] {
            bool all = true;
            for (int i = first; i < last; ++i) {
                auto tile = card->getChildByName("photo" + std::to_string(i));
                const bool loading = !tile || std::static_pointer_cast<Sprite>(tile)
                                                  ->getChildByName("loading");
                if (!loading && shown[std::size_t(i)] < 0) shown[std::size_t(i)] = run.seconds();
                all = all && !loading;
            }
            return all;
        });
        if (!filled) {
            std::fprintf(stderr, "picker_cost: page %d did not fill within a minute\n", page + 1);
            return 1;
        }
        // A tile that shows no picture (one not read) is no figure of a picture read.
        for (int i = first; i < last; ++i)
            if (!std::static_pointer_cast<Sprite>(card->getChildByName("photo" + std::to_string(i)))
                     ->getChildByName("picture"))
                return notDone(pictures[std::size_t(i)].filename().string() + " was not read");
        double at = 0;
        for (int i = first; i < last; ++i) at = std::max(at, shown[std::size_t(i)]);
        std::printf("page %d filled %.3f s", page + 1, at);
        for (int i = first; i < last; ++i)
            if (pictures[std::size_t(i)].filename().string().rfind("card", 0) == 0)
                std::printf("  %s %.3f s", pictures[std::size_t(i)].filename().c_str(),
                            shown[std::size_t(i)]);
        std::printf("\n");
        if (page + 1 < pages) {
            tap(run.rt(), *card->getChildByName("older"));
            run.rt().step();
        }
    }
    std::printf("%zu pictures: %.2f s CPU, %.0f MB peak\n", pictures.size(),
                processCpuSeconds() - cpu, peakMegabytes());
    return 0;
}

int pick(const fs::path& file) {
    const double cpu = processCpuSeconds();
    WindowRun run;
    Loader loader;
    bool failed = false;
    loader.contentLoaderInfo().addEventListener(IOErrorEvent::IO_ERROR,
                                                ListenerKey::tagged(&failed, "failed"),
                                                [&](Event&) { failed = true; });
    loader.loadFilePromise(std::make_shared<MediaPromise>(file));
    if (!run.frameUntil([&] { return loader.content() != nullptr || failed; }) || failed)
        return notDone(file.string() + " was not read");
    const double seconds = run.seconds(), used = processCpuSeconds() - cpu;
    std::string code;
    const bool found = decodeQrBytes(*loader.content(), code) && code == kCardText;
    std::printf("pick read %.3f s, %.3f s CPU, %d x %d, %s\n", seconds, used,
                loader.content()->width(), loader.content()->height(),
                found ? "code found" : "no code");
    return 0;
}

// The median CPU time of five runs of `work`.
double medianCpu(const std::function<void()>& work) {
    std::vector<double> cpu;
    for (int round = 0; round < 5; ++round) {
        const double start = processCpuSeconds();
        work();
        cpu.push_back(processCpuSeconds() - start);
    }
    std::sort(cpu.begin(), cpu.end());
    return cpu[2];
}

// The decoder alone: FILE decoded at `eighths`/8 of its size into one row, as its own tool does;
// returns the longest side decoded.
int decodeAlone(const fs::path& file, unsigned eighths) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return 0;
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, in);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.scale_num = eighths;
    cinfo.scale_denom = 8;
    jpeg_start_decompress(&cinfo);
    std::vector<JSAMPLE> row(std::size_t(cinfo.output_width) * unsigned(cinfo.output_components));
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows = row.data();
        jpeg_read_scanlines(&cinfo, &rows, 1);
    }
    const int side = int(std::max(cinfo.output_width, cinfo.output_height));
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(in);
    return side;
}

int read(const fs::path& file) {
    for (const int side : {kMaxPhotoSide, 256}) {
        BitmapDataPtr bitmap;
        const double game = medianCpu([&] {
            bitmap.reset();
            bitmap = readImageFile(file, side).bitmap;
        });
        if (!bitmap) return notDone(file.string() + " was not read");
        // The least scale whose output covers the bitmap read.
        const int longest = std::max(bitmap->width(), bitmap->height());
        unsigned eighths = 1;
        while (eighths < 8 && decodeAlone(file, eighths) < longest) ++eighths;
        const double alone = medianCpu([&] { decodeAlone(file, eighths); });
        std::printf("read to %d px: %.3f s CPU; the decoder alone at %u/8: %.3f s\n", longest,
                    game, eighths, alone);
    }
    std::printf("the decoder alone at full size: %.3f s\n",
                medianCpu([&] { decodeAlone(file, 8); }));
    return 0;
}

int list(const fs::path& dir, int count) {
    fs::create_directories(dir);
    for (int i = 0; i < count; ++i)
        hostile::writeBytes(dir / ("photo-" + std::to_string(i) + (i % 2 ? ".jpg" : ".png")), {});
    std::size_t listed = 0;
    const double cpu = medianCpu([&] { listed = listGallery(dir).pictures.size(); });
    if (listed < std::size_t(count)) return notDone("not every file was listed");
    std::printf("listed %zu pictures: %.3f s CPU\n", listed, cpu);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "write") == 0)
        return write(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    if (argc == 3 && std::strcmp(argv[1], "photo") == 0) {
        hostile::writeBytes(argv[2], photo(cardPicture(), 2));
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "fill") == 0) return fill(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "pick") == 0) return pick(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "read") == 0) return read(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "list") == 0) return list(argv[2], std::atoi(argv[3]));
    std::fprintf(stderr, "usage: picker_cost write DIR PHOTOS CARDS | photo FILE | fill DIR | "
                         "pick FILE | list DIR COUNT | read FILE\n");
    return 2;
}
