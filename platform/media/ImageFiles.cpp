#include "platform/media/ImageFiles.h"

#include "platform/media/BackgroundWork.h"
#include "platform/media/FileReads.h"
#include "platform/media/JpegMarkers.h"
#include "platform/media/RowReducer.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>

namespace platform {

namespace {

// Pixels decoded since the process started, before any reduction.
std::atomic<std::uint64_t> gPixelsDecoded = 0;

using SideChoice = std::function<int(const PictureHeader&)>;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// One of the read's own outcomes (its work spent, its run ending), given to the caller as it is;
// null for any other failure.
const char* ownOutcome(const std::string& why) {
    for (const char* own : {kPictureTooCostly, kPictureReadStopped})
        if (why == own) return own;
    return nullptr;
}

// A failure with its detail; its reason, unless given, is the read's own outcome or damage.
ReadImage failed(std::string why, const char* reason = nullptr) {
    if (!reason) reason = ownOutcome(why);
    if (!reason) reason = kPictureDamaged;
    return {nullptr, std::move(why), reason};
}
ReadImage tooLarge() { return failed(kPictureTooLarge, kPictureTooLarge); }

// Opens a regular file for reading, or says why not. The open does not wait (a pipe put under
// the name would wait for a writer for ever); reads of the regular file then block as usual.
File openRegularFile(const PictureFile& picture, ReadImage& refusal) {
    const FilePlace place = picture.place();
    const int fd =
        ::openat(place.folderFd, place.name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        const char* reason = code == EACCES || code == EPERM ? kPictureNoPermission
                             : code == ENOENT                ? kPictureGone
                                                             : kPictureUnreadable;
        refusal = failed(std::string("cannot open the file: ") + std::strerror(code), reason);
        return nullptr;
    }
    struct stat st {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        refusal = failed("not a regular file", kPictureNotAFile);
        return nullptr;
    }
    File file(openFileStream(fd, picture.path));
    if (!file) {
        ::close(fd);
        refusal = failed("cannot open the file", kPictureUnreadable);
    }
    return file;
}

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// What a read may spend, checked between rows: its thread's CPU time, within what its size
// allows once the size is known; and nothing more once its run ends.
class ReadWork {
public:
    explicit ReadWork(const PictureLimits& limits)
        : limits_(limits), start_(threadCpuSeconds()), allowed_(limits.cpuSeconds) {}
    void allow(std::uint64_t pixels) {
        allowed_ = limits_.cpuSeconds + limits_.cpuSecondsPerMegapixel * double(pixels) / 1e6;
    }
    // Null while the read may go on, else why it stops.
    const char* stop() const {
        if (backgroundWorkStopping()) return kPictureReadStopped;
        if ((threadCpuSeconds() - start_) * limits_.cpuSlowdown > allowed_)
            return kPictureTooCostly;
        return nullptr;
    }
    const PictureLimits& limits() const { return limits_; }
    // Waits for room for what the read holds whole; null once granted, else why it stops.
    const char* reserve(std::uint64_t bytes) {
        if (!limits_.memory) return nullptr;
        memory_ = limits_.memory->reserve(bytes, backgroundWorkFirst(), backgroundWorkStopping);
        return memory_ ? nullptr : kPictureReadStopped;
    }
    // Tells how much of that room the read has put to use (see MemoryBudget::Reservation);
    // null while it may go on, else why it stops.
    const char* inUse(std::uint64_t bytes) {
        if (!memory_) return nullptr;
        return memory_.inUse(bytes, backgroundWorkStopping) ? nullptr : kPictureReadStopped;
    }

private:
    const PictureLimits& limits_;
    double start_, allowed_;
    MemoryBudget::Reservation memory_;
};

// Bytes a picture may take before its pixels begin (metadata, profiles, previews), and after
// them beyond what its size can need.
constexpr std::uint64_t kHeaderBytes = 16u << 20;
constexpr char kTooManyBytes[] = "more data than a picture of its size holds";
constexpr char kFileEndsEarly[] = "the file ends early";

// Input bytes, counted against a budget: no file makes a reader skip or scan on without bound.
struct Input {
    std::FILE* file = nullptr;
    std::uint64_t read = 0, budget = kHeaderBytes;
    const char* overBudget = kTooManyBytes;  // why a read past the budget is refused
    // Takes up to n bytes; false past the budget.
    bool take(unsigned char* to, std::size_t n, std::size_t& got) {
        if (read + n > budget) return false;
        got = std::fread(to, 1, n, file);
        read += got;
        return true;
    }
};

void pngError(png_structp png, png_const_charp message) {
    auto* why = static_cast<std::string*>(png_get_error_ptr(png));
    if (why) *why = message;
    png_longjmp(png, 1);
}
void pngWarning(png_structp, png_const_charp) {}

// What a PNG read keeps across libpng's jumps (held on the heap, so a jump leaves it intact).
struct PngRead {
    explicit PngRead(const PictureLimits& limits) : work(limits) {}
    ReadWork work;
    Input input;
    png_uint_32 width = 0, height = 0;
    bool interlaced = false;
    bool readingRows = false;
    // Set once the last row is in: libpng would go on inflating whatever data follows it.
    bool lastRowIn = false;
    std::unique_ptr<RowReducer> reducer;
    std::vector<std::uint32_t> buffer;  // rows on their way to the reducer, unless in place
    std::vector<png_bytep> rows;        // every row of an interlaced picture

    // Hands the reducer the rows in the buffer: an interlaced picture's once all are in, and a
    // plain picture's last row when libpng stopped on its way out of it.
    void takeHeldRows() {
        if (reducer->inPlace()) return;
        if (rows.empty()) reducer->addRow(buffer.data());
        for (png_bytep row : rows) reducer->addRow(reinterpret_cast<std::uint32_t*>(row));
    }
    ReadImage done() {
        gPixelsDecoded += std::uint64_t(width) * height;
        return {reducer->bitmap(), {}};
    }
};

void pngRead(png_structp png, png_bytep data, png_size_t n) {
    auto* read = static_cast<PngRead*>(png_get_io_ptr(png));
    const bool imageDone =
        read->readingRows && (read->interlaced ? png_get_current_pass_number(png) >= 7
                                               : png_get_current_row_number(png) >= read->height);
    if (imageDone) {
        read->lastRowIn = true;
        png_error(png, "last row read");
    }
    std::size_t got = 0;
    if (!read->input.take(data, n, got)) png_error(png, read->input.overBudget);
    if (got != n) png_error(png, kFileEndsEarly);
}

void pngRowDone(png_structp png, png_uint_32, int) {
    if (const char* why = static_cast<PngRead*>(png_get_io_ptr(png))->work.stop())
        png_error(png, why);
}

// The size an 8-byte signature and IHDR announce, before libpng sees them.
struct PngSize {
    std::uint64_t width = 0, height = 0;
    bool interlaced = false;
};
bool pngHeaderSize(std::FILE* file, PngSize& size) {
    unsigned char head[29];
    const bool whole = std::fread(head, 1, sizeof head, file) == sizeof head;
    std::rewind(file);
    if (!whole || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    const auto be32 = [&](int at) {
        return std::uint64_t(head[at]) << 24 | std::uint64_t(head[at + 1]) << 16 |
               std::uint64_t(head[at + 2]) << 8 | head[at + 3];
    };
    size = {be32(16), be32(20), head[28] != 0};
    return true;
}

// Pixels are decoded straight into BitmapData's layout: ARGB in a 32-bit word, which in memory is
// B, G, R, A on a little-endian machine.
static_assert(std::endian::native == std::endian::little, "pixels are decoded as B, G, R, A");

ReadImage readPng(std::FILE* file, const SideChoice& sideFor, const PictureLimits& limits) {
    PngSize announced;
    if (pngHeaderSize(file, announced) &&
        !pictureFits(announced.width, announced.height, announced.interlaced, limits))
        return tooLarge();
    std::string why = "not a readable PNG";
    auto read = std::make_unique<PngRead>(limits);
    read->input.file = file;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &why, pngError, pngWarning);
    if (!png) return failed("out of memory", kPictureUnreadable);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        if (!read->lastRowIn) return failed(why);
        // The jump left the last row in place before handing it on.
        read->takeHeldRows();
        return read->done();
    }
    if (!info) png_error(png, "out of memory");
    // Sizes are checked above against the caller's limits. Only the chunks that make the pixels
    // are read; the rest are skipped unread, and no chunk may ask for much memory.
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_chunk_malloc_max(png, 1u << 20);
    png_set_chunk_cache_max(png, 16);
    png_set_read_fn(png, read.get(), pngRead);
    png_set_read_status_fn(png, pngRowDone);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info),
                      height = png_get_image_height(png, info);
    read->width = width;
    read->height = height;
    read->interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    if (!pictureFits(width, height, read->interlaced, limits)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return tooLarge();
    }
    read->work.allow(std::uint64_t(width) * height);
    const PixelSize size{int(width), int(height)};
    const PixelSize target = reducedSize(width, height, sideFor({width, height, false}));
    // The image data is at most its filtered rows stored with deflate's worst overhead (9/8).
    const std::uint64_t rawBytes = (std::uint64_t(png_get_rowbytes(png, info)) + 1) * height;
    read->input.budget = read->input.read + rawBytes / 8 * 9 + kHeaderBytes;
    const bool opaque = !(png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) &&
                        !png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t(width) * 4)
        png_error(png, "unexpected pixel layout");
    const bool inPlace = target == size;
    const std::uint64_t heldRows = inPlace ? 0 : passes == 1 ? 1 : height;
    if (const char* stopped = read->work.reserve(
            RowReducer::bitmapBytes(target) +
            heldRows * (std::uint64_t(width) * 4 + sizeof(png_bytep))))
        png_error(png, stopped);
    read->reducer = std::make_unique<RowReducer>(size, target, opaque);
    RowReducer& reducer = *read->reducer;
    read->buffer.resize(std::size_t(width) * heldRows);
    const auto row = [&](png_uint_32 y) {
        return reinterpret_cast<png_bytep>(
            inPlace ? reducer.bitmapRow(int(y)) : &read->buffer[passes == 1 ? 0 : y * width]);
    };
    read->readingRows = true;
    if (passes == 1) {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, row(y), nullptr);
            if (!inPlace) reducer.addRow(read->buffer.data());
        }
    } else {
        read->rows.resize(std::size_t(height));
        for (png_uint_32 y = 0; y < height; ++y) read->rows[y] = row(y);
        png_read_image(png, read->rows.data());
        read->takeHeldRows();
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return read->done();
}

// Honest progressive files have about ten scans; each scan walks every block of the picture.
constexpr int kMaxJpegScans = 32;
// Arithmetic-coded data takes several times as long to decode as Huffman-coded data of the same
// size, so it is bounded by the samples it codes (PictureLimits::arithmeticBytesPerSample),
// besides the scans' own headers and a small picture's tables.
constexpr std::uint64_t kArithmeticSlack = 128u << 10;

// What a JPEG read keeps across the decoder's jumps (held on the heap, so a jump leaves it intact).
struct JpegRead {
    explicit JpegRead(const PictureLimits& limits) : work(limits) {}
    ReadWork work;
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr mgr{};
    jpeg_source_mgr source{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX]{};
    const char* refusal = nullptr;  // our own reason for stopping, in place of the decoder's
    Input input;
    JpegMarkers markers;  // of the bytes taken in so far
    bool arithmetic = false;
    std::uint64_t dataStart = 0;  // input read when the first scan begins
    bool ranDry = false;  // the file ended without its end marker: the source gave one
    std::uint64_t coefficients = 0, inUse = 0;  // of the room reserved
    unsigned char bytes[1 << 16]{};
    std::unique_ptr<RowReducer> reducer;
    std::vector<unsigned char> samples;  // CMYK
    std::vector<std::uint32_t> pixels;   // a row on its way to the reducer, unless in place
};

JpegRead& jpegRead(j_common_ptr cinfo) { return *static_cast<JpegRead*>(cinfo->client_data); }

void jpegExit(j_common_ptr cinfo) {
    JpegRead& read = jpegRead(cinfo);
    if (read.refusal)
        std::snprintf(read.message, sizeof read.message, "%s", read.refusal);
    else
        (*cinfo->err->format_message)(cinfo, read.message);
    std::longjmp(read.jump, 1);
}
void jpegMessage(j_common_ptr) {}

void jpegRefuse(j_common_ptr cinfo, const char* why) {
    jpegRead(cinfo).refusal = why;
    (*cinfo->err->error_exit)(cinfo);
}

// The decoder warns where it makes up data it lacks: past the end of the file, that data was lost.
void jpegWarning(j_common_ptr cinfo, int level) {
    if (level < 0 && jpegRead(cinfo).ranDry) jpegRefuse(cinfo, kFileEndsEarly);
}

// Tells the budget what the read has put to use, as it grows.
void jpegInUse(JpegRead& read, std::uint64_t bytes) {
    if (bytes <= read.inUse) return;
    read.inUse = bytes;
    if (const char* why = read.work.inUse(bytes))
        jpegRefuse(reinterpret_cast<j_common_ptr>(&read.cinfo), why);
}

// The largest sampling factor (h_samp_factor or v_samp_factor) of the frame's components.
int jpegMostSamples(const jpeg_decompress_struct& cinfo, int jpeg_component_info::*factor) {
    int most = 1;
    for (int c = 0; c < cinfo.num_components; ++c)
        most = std::max(most, cinfo.comp_info[c].*factor);
    return most;
}

// The image rows one row of blocks of the component sampled most often spans (the largest
// vertical sampling factor times the block size): the decoder's "iMCU row".
int jpegBlockRowHeight(const jpeg_decompress_struct& cinfo) {
    return jpegMostSamples(cinfo, &jpeg_component_info::v_samp_factor) * DCTSIZE;
}

// The rows of blocks a scan takes in, as the decoder counts them in input_iMCU_row.
JDIMENSION jpegBlockRows(const jpeg_decompress_struct& cinfo) {
    const auto rows = JDIMENSION(jpegBlockRowHeight(cinfo));
    return (cinfo.image_height + rows - 1) / rows;
}

// A component's blocks across and down, as the decoder counts them: its samples (the image's
// size in proportion to its sampling factor) in whole blocks.
struct ComponentBlocks {
    std::uint64_t across = 0, down = 0;
};
ComponentBlocks jpegComponentBlocks(const jpeg_decompress_struct& cinfo,
                                    const jpeg_component_info& comp) {
    const auto blocks = [&](std::uint64_t side, int jpeg_component_info::*factor) {
        const std::uint64_t most = std::uint64_t(jpegMostSamples(cinfo, factor)) * DCTSIZE;
        return (side * unsigned(comp.*factor) + most - 1) / most;
    };
    return {blocks(cinfo.image_width, &jpeg_component_info::h_samp_factor),
            blocks(cinfo.image_height, &jpeg_component_info::v_samp_factor)};
}

// The coefficients a picture taken in whole has put to use: the decoder writes them row by row
// as its scans reach them, the rows below untouched.
std::uint64_t jpegCoefficientsReached(const jpeg_decompress_struct& cinfo,
                                      std::uint64_t coefficients) {
    const std::uint64_t rows = jpegBlockRows(cinfo);
    return coefficients * std::min<std::uint64_t>(rows, cinfo.input_iMCU_row + 1) / rows;
}

// Called by the decoder between rows of every scan it takes in.
void jpegProgress(j_common_ptr cinfo) {
    const auto& decompress = *reinterpret_cast<j_decompress_ptr>(cinfo);
    if (decompress.input_scan_number > kMaxJpegScans)
        jpegRefuse(cinfo, "more scans than a picture needs");
    JpegRead& read = jpegRead(cinfo);
    if (const char* why = read.work.stop()) jpegRefuse(cinfo, why);
    if (read.coefficients) jpegInUse(read, jpegCoefficientsReached(decompress, read.coefficients));
}

// The bytes a decoder holds for a picture it takes in whole: every block of coefficients, each
// component's rows and columns of blocks rounded up to its sampling factors.
std::uint64_t jpegCoefficientBytes(jpeg_decompress_struct& cinfo) {
    if (!jpeg_has_multiple_scans(&cinfo)) return 0;
    std::uint64_t bytes = 0;
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& comp = cinfo.comp_info[c];
        const auto roundUp = [](std::uint64_t n, int step) {
            return (n + unsigned(step) - 1) / unsigned(step) * unsigned(step);
        };
        const ComponentBlocks blocks = jpegComponentBlocks(cinfo, comp);
        bytes += roundUp(blocks.across, comp.h_samp_factor) *
                 roundUp(blocks.down, comp.v_samp_factor) * sizeof(JBLOCK);
    }
    return bytes;
}
// The samples the entropy-coded data codes: every block of every component.
std::uint64_t jpegCodedSamples(const jpeg_decompress_struct& cinfo) {
    std::uint64_t samples = 0;
    for (int c = 0; c < cinfo.num_components; ++c) {
        const ComponentBlocks blocks = jpegComponentBlocks(cinfo, cinfo.comp_info[c]);
        samples += blocks.across * blocks.down * DCTSIZE2;
    }
    return samples;
}

// Arithmetic-coded data allowed once `rows` of the output's rows are out: in proportion to the
// rows the decoder has taken in (one iMCU row beyond them), and for the whole picture at once
// when all its scans are taken in before the first row.
void allowArithmeticData(JpegRead& read, JDIMENSION rows) {
    jpeg_decompress_struct& cinfo = read.cinfo;
    double share = 1;
    if (!jpeg_has_multiple_scans(&cinfo)) {
        // The output rows of an iMCU row, at the scale decoded.
        const double ahead = std::ceil(double(jpegBlockRowHeight(cinfo)) * cinfo.output_height /
                                       cinfo.image_height);
        share = std::min(1.0, (rows + 2 * ahead) / double(cinfo.output_height));
    }
    read.input.budget = read.dataStart + kArithmeticSlack +
                        std::uint64_t(double(jpegCodedSamples(cinfo)) * share *
                                      read.work.limits().arithmeticBytesPerSample);
}

// Besides them, the decoder's tables and row buffers.
constexpr std::uint64_t kJpegDecoderBytes = 4u << 20;

// Whether the file may end where the decoder stands, once a scan has begun. Huffman-coded data
// tells a loss itself (the decoder warns when it needs bits past the end); arithmetic-coded data
// may end early by its own rule (the coder drops the zeros it would end with, and the decoder
// reads zeros past the end), so a cut cannot be told from a whole scan's end: such data may end
// only in a scan's last row of blocks or between scans.
bool jpegMayEndHere(const JpegRead& read) {
    const jpeg_decompress_struct& cinfo = read.cinfo;
    if (cinfo.input_scan_number == 0) return false;
    return !read.arithmetic || cinfo.input_iMCU_row + 1 >= jpegBlockRows(cinfo);
}

// Whether the scans taken in make the whole picture: one scan does; a progressive picture needs
// every coefficient of every component in full; a sequential one in several scans needs every
// component in a scan (one cut inside its data is told by jpegWarning and jpegMayEndHere).
bool jpegScansWhole(JpegRead& read) {
    jpeg_decompress_struct& cinfo = read.cinfo;
    if (!jpeg_has_multiple_scans(&cinfo)) return true;
    if (!cinfo.coef_bits) return read.markers.everyComponentScanned();
    for (int c = 0; c < cinfo.num_components; ++c)
        for (int k = 0; k < DCTSIZE2; ++k)
            if (cinfo.coef_bits[c][k] != 0) return false;
    return true;
}

void jpegSourceStart(j_decompress_ptr) {}
void jpegSourceEnd(j_decompress_ptr) {}
boolean jpegFill(j_decompress_ptr cinfo) {
    JpegRead& read = jpegRead(reinterpret_cast<j_common_ptr>(cinfo));
    std::size_t got = 0;
    if (!read.input.take(read.bytes, sizeof read.bytes, got))
        jpegRefuse(reinterpret_cast<j_common_ptr>(cinfo), read.input.overBudget);
    read.markers.take(read.bytes, got);
    // The file ends without its end marker. The decoder is given one, as its own sources do:
    // the picture is whole if no scan data was lost (see jpegWarning and jpegScansWhole).
    if (got == 0) {
        if (read.ranDry || !jpegMayEndHere(read))
            jpegRefuse(reinterpret_cast<j_common_ptr>(cinfo), kFileEndsEarly);
        read.ranDry = true;
        read.bytes[0] = 0xFF, read.bytes[1] = JPEG_EOI;
        got = 2;
    }
    read.source.next_input_byte = read.bytes;
    read.source.bytes_in_buffer = got;
    return TRUE;
}
void jpegSkip(j_decompress_ptr cinfo, long n) {
    jpeg_source_mgr& source = *cinfo->src;
    while (n > long(source.bytes_in_buffer)) {
        n -= long(source.bytes_in_buffer);
        jpegFill(cinfo);
    }
    if (n > 0) {
        source.next_input_byte += n;
        source.bytes_in_buffer -= std::size_t(n);
    }
}

// Whether the file carries an APP14 colour-transform marker (kept by jpeg_save_markers): CMYK
// from such files comes inverted, as image editors write it.
bool hasTransformMarker(const jpeg_decompress_struct& cinfo) {
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next)
        if (m->marker == JPEG_APP0 + 14 && m->data_length >= 12) return true;
    return false;
}

// One row of CMYK samples as ARGB; `inverted` as hasTransformMarker tells.
void cmykToArgb(const unsigned char* in, int width, bool inverted, std::uint32_t* out) {
    for (int x = 0; x < width; ++x) {
        const unsigned char* p = in + std::size_t(x) * 4;
        const unsigned k = inverted ? p[3] : 255u - p[3];
        std::uint32_t argb = 0xFF;
        for (int c = 0; c < 3; ++c) {
            const unsigned ink = inverted ? p[c] : 255u - p[c];
            argb = argb << 8 | (ink * k + 127) / 255;
        }
        out[x] = argb;
    }
}

// Sets the decoder's scale nearest above `target` (it scales by eighths), and its output size.
void scaleToCover(jpeg_decompress_struct& cinfo, PixelSize target) {
    cinfo.scale_denom = 8;
    for (cinfo.scale_num = 1; cinfo.scale_num < 8; ++cinfo.scale_num) {
        jpeg_calc_output_dimensions(&cinfo);
        if (int(cinfo.output_width) >= target.width && int(cinfo.output_height) >= target.height)
            return;
    }
    jpeg_calc_output_dimensions(&cinfo);
}

ReadImage readJpeg(std::FILE* file, const SideChoice& sideFor, const PictureLimits& limits) {
    auto read = std::make_unique<JpegRead>(limits);
    jpeg_decompress_struct& cinfo = read->cinfo;
    read->input.file = file;
    cinfo.err = jpeg_std_error(&read->mgr);
    cinfo.client_data = read.get();
    read->mgr.error_exit = jpegExit;
    read->mgr.output_message = jpegMessage;
    read->mgr.emit_message = jpegWarning;
    if (setjmp(read->jump)) {
        const bool huge = read->mgr.msg_code == JERR_IMAGE_TOO_BIG && !read->refusal;
        jpeg_destroy_decompress(&read->cinfo);
        if (huge) return tooLarge();
        if (read->refusal && ownOutcome(read->refusal)) return failed(read->refusal);
        return failed(std::string("not a readable JPEG: ") + read->message);
    }
    jpeg_create_decompress(&cinfo);
    cinfo.client_data = read.get();
    read->source.init_source = jpegSourceStart;
    read->source.fill_input_buffer = jpegFill;
    read->source.skip_input_data = jpegSkip;
    read->source.resync_to_restart = jpeg_resync_to_restart;
    read->source.term_source = jpegSourceEnd;
    cinfo.src = &read->source;
    read->progress.progress_monitor = jpegProgress;
    cinfo.progress = &read->progress;
    jpeg_save_markers(&cinfo, JPEG_APP0 + 14, 16);
    jpeg_read_header(&cinfo, TRUE);
    // The frame header as the decoder read it, seen in the bytes: it tells the coding.
    const JpegMarkers& markers = read->markers;
    if (!markers.frameSeen() || markers.width() != cinfo.image_width ||
        markers.height() != cinfo.image_height || markers.components() != cinfo.num_components)
        jpegRefuse(reinterpret_cast<j_common_ptr>(&cinfo), "a frame header unlike the decoder's");
    read->arithmetic = markers.arithmetic();
    if (!pictureFits(cinfo.image_width, cinfo.image_height, jpeg_has_multiple_scans(&cinfo),
                     limits)) {
        jpeg_destroy_decompress(&cinfo);
        return tooLarge();
    }
    read->work.allow(std::uint64_t(cinfo.image_width) * cinfo.image_height);
    // Entropy-coded data: two bytes a sample is beyond what any honest file needs.
    const std::uint64_t samples =
        std::uint64_t(cinfo.image_width) * cinfo.image_height * unsigned(cinfo.num_components);
    read->input.budget = read->input.read + kHeaderBytes + samples * 2;
    read->dataStart = read->input.read;
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // Straight into BitmapData's layout, which the decoder writes itself.
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    const PixelSize target =
        reducedSize(cinfo.image_width, cinfo.image_height,
                    sideFor({cinfo.image_width, cinfo.image_height,
                             !jpeg_has_multiple_scans(&cinfo) && !read->arithmetic}));
    scaleToCover(cinfo, target);
    // Room for the coefficients and the bitmap, before the decoder allocates them; the decoder
    // may take no more than that.
    const std::uint64_t coefficients = jpegCoefficientBytes(cinfo);
    if (coefficients > 0) cinfo.mem->max_memory_to_use = long(coefficients + kJpegDecoderBytes);
    const std::uint64_t held = coefficients + RowReducer::bitmapBytes(target);
    if (const char* why = read->work.reserve(held))
        jpegRefuse(reinterpret_cast<j_common_ptr>(&cinfo), why);
    // Nothing is in use before the decoder starts; then the coefficients as they are reached.
    read->work.inUse(0);
    read->coefficients = coefficients;
    if (read->arithmetic) {
        read->input.overBudget = kPictureTooCostly;
        allowArithmeticData(*read, 0);
    }
    jpeg_start_decompress(&cinfo);
    // A picture of several scans has taken them all in by now.
    if (read->ranDry && !jpegScansWhole(*read))
        jpegRefuse(reinterpret_cast<j_common_ptr>(&cinfo), kFileEndsEarly);
    jpegInUse(*read, held);
    const PixelSize decoded{int(cinfo.output_width), int(cinfo.output_height)};
    read->reducer = std::make_unique<RowReducer>(decoded, target, true);
    RowReducer& reducer = *read->reducer;
    if (!reducer.inPlace()) read->pixels.resize(std::size_t(decoded.width));
    if (cmyk) read->samples.resize(std::size_t(decoded.width) * 4);
    const bool inverted = hasTransformMarker(cinfo);
    // The progress monitor asks the read's work whether to go on before each row.
    while (cinfo.output_scanline < cinfo.output_height) {
        if (read->arithmetic) allowArithmeticData(*read, cinfo.output_scanline);
        std::uint32_t* row = reducer.inPlace() ? reducer.bitmapRow(int(cinfo.output_scanline))
                                               : read->pixels.data();
        JSAMPROW into = cmyk ? read->samples.data() : reinterpret_cast<JSAMPROW>(row);
        jpeg_read_scanlines(&cinfo, &into, 1);
        if (cmyk) cmykToArgb(read->samples.data(), decoded.width, inverted, row);
        if (!reducer.inPlace()) reducer.addRow(row);
    }
    gPixelsDecoded += std::uint64_t(decoded.width) * std::uint64_t(decoded.height);
    // Done at the last line: whatever follows it, up to the end marker, is never read.
    jpeg_destroy_decompress(&cinfo);
    return {read->reducer->bitmap(), {}};
}

}  // namespace

bool pictureFits(std::uint64_t width, std::uint64_t height, bool heldWhole,
                 const PictureLimits& limits) {
    if (width > limits.side || height > limits.side) return false;
    return width * height <=
           (heldWhole ? std::min(limits.heldWholePixels, limits.pixels) : limits.pixels);
}

ReadImage readImageFile(const PictureFile& picture, int maxSide, const PictureLimits& limits) {
    return readImageFile(picture, [maxSide](const PictureHeader&) { return maxSide; }, limits);
}

ReadImage readImageFile(const PictureFile& picture, const SideChoice& sideFor,
                        const PictureLimits& limits) {
    ReadImage refusal;
    File file = openRegularFile(picture, refusal);
    if (!file) return refusal;
    unsigned char magic[8] = {};
    const std::size_t got = std::fread(magic, 1, sizeof magic, file.get());
    std::rewind(file.get());
    try {
        if (got == 8 && png_sig_cmp(magic, 0, 8) == 0) return readPng(file.get(), sideFor, limits);
        if (got >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF)
            return readJpeg(file.get(), sideFor, limits);
    } catch (const std::exception& e) {
        return failed(e.what(), kPictureUnreadable);
    }
    return failed(kNotAPicture, kNotAPicture);
}

std::uint64_t pixelsDecoded() { return gPixelsDecoded; }

BitmapDataPtr reduceBitmap(const BitmapData& bitmap, int maxSide) {
    const PixelSize size{bitmap.width(), bitmap.height()};
    const auto& pixels = bitmap.pixels();
    const bool opaque =
        std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p >> 24 == 0xFF; });
    RowReducer reducer(size, reducedSize(size.width, size.height, maxSide), opaque);
    for (int y = 0; y < size.height; ++y) {
        const std::uint32_t* row = &pixels[std::size_t(y) * size.width];
        if (reducer.inPlace())
            std::copy_n(row, size.width, reducer.bitmapRow(y));
        else
            reducer.addRow(row);
    }
    return reducer.bitmap();
}

std::vector<unsigned char> encodePng(const BitmapData& bitmap) {
    const auto& pixels = bitmap.pixels();
    return encodePng(bitmap.width(), bitmap.height(), [&](int y, std::uint32_t* row) {
        std::copy_n(&pixels[std::size_t(y) * bitmap.width()], bitmap.width(), row);
    });
}

std::vector<unsigned char> encodePng(
    int width, int height, const std::function<void(int y, std::uint32_t* row)>& fillRow) {
    if (width <= 0 || height <= 0) return {};
    std::vector<unsigned char> out;
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(width));
    std::vector<unsigned char> row(std::size_t(width) * 4);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png) return {};
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    if (!info) png_error(png, "out of memory");
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* bytes = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        fillRow(y, argb.data());
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = argb[std::size_t(x)];
            unsigned char* q = &row[std::size_t(x) * 4];
            q[0] = (p >> 16) & 0xFF, q[1] = (p >> 8) & 0xFF, q[2] = p & 0xFF, q[3] = p >> 24;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace platform
