// The gallery as a player's folder really is: files that change after they are listed, files
// that cannot be read, dates past what the standard clock holds, many files, codes beside codes,
// and other dialogs raised while the picker is open.
#include "platform/Runtime.h"
#include "platform/display/Shapes.h"
#include "platform/media/BackgroundWork.h"
#include "platform/media/BarcodeDecoder.h"
#include "platform/media/CameraRoll.h"
#include "platform/media/GalleryFiles.h"
#include "platform/media/GalleryPicker.h"
#include "platform/media/ImageFiles.h"
#include "platform/media/Loader.h"
#include "platform/services/Overlay.h"
#include "qr/QRCode.h"

#include "tests/platform/GalleryFolderFixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

using namespace platform;
namespace fs = std::filesystem;

namespace {

void writeBytes(const fs::path& file, const std::vector<unsigned char>& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<unsigned char> smallPng() {
    return encodePng(BitmapData(40, 30, false, 0xFF3366AA));
}

// The texts drawn on a sprite's own graphics, one a line.
std::string drawnText(const Sprite& sprite) {
    std::string text;
    for (const auto& item : sprite.graphics().items())
        if (item.isText) text += item.text.text + "\n";
    return text;
}

// Runs `check` in a child process as a user other than root (root reads everything); its exit
// status is 0 when it held. Skips when the right cannot be taken away here.
void asAnotherUser(const std::function<int()>& check) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(76);
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 76 || WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "cannot take the read right away here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

class Gallery : public GalleryFolderFixture {
protected:
    Gallery() : GalleryFolderFixture("gallery_test_") {}
};

// A read of `file` on another thread; a pipe that blocks it is given a writer that leaves at
// once, so that a failing read ends too.
ReadImage readWithoutHanging(const fs::path& file, bool& blocked) {
    auto read = std::async(std::launch::async, [file] { return readImageFile(file); });
    blocked = read.wait_for(std::chrono::seconds(10)) != std::future_status::ready;
    if (blocked)
        if (const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) ::close(fd);
    return read.get();
}

// A picture replaced by a pipe after it was listed: the read is refused from the file opened and
// never waits for a writer; a directory or a device is refused too, and a link to a picture is
// read.
TEST_F(Gallery, OnlyARegularFileIsReadAndAPipeNeverBlocks) {
    writeBytes(folder / "card.png", smallPng());
    ASSERT_EQ(galleryPictures(folder), std::vector<fs::path>{folder / "card.png"});
    fs::remove(folder / "card.png");
    ASSERT_EQ(::mkfifo((folder / "card.png").c_str(), 0644), 0);
    bool blocked = false;
    const ReadImage pipe = readWithoutHanging(folder / "card.png", blocked);
    EXPECT_FALSE(blocked) << "the read waited for a writer of the pipe";
    EXPECT_FALSE(pipe.bitmap);
    EXPECT_EQ(pipe.reason, kPictureNotAFile);

    fs::create_directories(folder / "album.jpg");
    EXPECT_EQ(readImageFile(folder / "album.jpg").reason, kPictureNotAFile);
    EXPECT_EQ(readImageFile("/dev/zero").reason, kPictureNotAFile);

    writeBytes(folder / "real.png", smallPng());
    fs::create_symlink(folder / "real.png", folder / "link.png");
    const ReadImage linked = readImageFile(folder / "link.png");
    ASSERT_TRUE(linked.bitmap) << linked.error;
    EXPECT_EQ(linked.bitmap->width(), 40);
}

// Each refusal says why, in terms the caller tells apart.
TEST_F(Gallery, APictureThatCannotBeReadSaysWhy) {
    const std::vector<unsigned char> png = smallPng();
    writeBytes(folder / "cut.png", {png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2)});
    writeBytes(folder / "notes.png", {'h', 'e', 'l', 'l', 'o'});
    const std::vector<unsigned char> bad = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                                            'I',  'H', 'D', 'R', 0,    0,    0,    1,    0, 0, 0, 1,
                                            8,    6,   0,   0,   0,    0xDE, 0xAD, 0xBE, 0xEF};
    writeBytes(folder / "badcrc.png", bad);
    struct Case {
        const char* file;
        const char* reason;
    } const cases[] = {
        {"cut.png", kPictureDamaged},
        {"badcrc.png", kPictureDamaged},
        {"notes.png", kNotAPicture},
        {"gone.png", kPictureGone},
    };
    for (const Case& c : cases) {
        const ReadImage read = readImageFile(folder / c.file);
        EXPECT_FALSE(read.bitmap) << c.file;
        EXPECT_EQ(read.reason, c.reason) << c.file << ": " << read.error;
    }
    // The loader tells the reason as its error's text.
    Loader loader;
    std::vector<std::string> told;
    loader.contentLoaderInfo().addEventListener(
        IOErrorEvent::IO_ERROR, ListenerKey::tagged(this, "e"),
        [&](Event& e) { told.push_back(static_cast<IOErrorEvent&>(e).text); });
    loader.loadFilePromise(std::make_shared<MediaPromise>(folder / "cut.png"));
    step();
    EXPECT_EQ(told, std::vector<std::string>{kPictureDamaged});
}

// A picture without the read right is refused as such, and a folder without it is told in the
// picker, not shown as an empty gallery.
TEST_F(Gallery, NoPermissionToReadIsToldAsSuch) {
    writeBytes(folder / "locked.png", smallPng());
    fs::permissions(folder / "locked.png", fs::perms::none);
    const fs::path closed = folder / "closed";
    fs::create_directories(closed);
    writeBytes(closed / "inside.png", smallPng());
    fs::permissions(closed, fs::perms::owner_all);
    asAnotherUser([&] {
        if (::access((folder / "locked.png").c_str(), R_OK) == 0) return 77;
        if (readImageFile(folder / "locked.png").reason != kPictureNoPermission) return 1;
        const GalleryListing listing = listGallery(closed);
        if (listing.error != EACCES || !listing.pictures.empty()) return 2;
        return 0;
    });
    EXPECT_EQ(galleryFolderProblem(EACCES), "The gallery folder cannot be read (no permission).");
}

// A folder that cannot be read (here a file stands where it should be) is told in the picker.
TEST_F(Gallery, AGalleryFolderThatCannotBeReadIsToldInThePicker) {
    writeBytes(folder / "file", {'x'});
    for (const auto& [where, told] :
         {std::pair{folder / "file", std::string("The gallery folder cannot be read.")},
          std::pair{folder / "none", std::string("No pictures in the gallery yet.")}}) {
        const GalleryListing listing = listGallery(where);
        EXPECT_TRUE(listing.pictures.empty());
        CameraRoll::setFolder(where);
        CameraRoll roll;
        roll.browseForImage();
        step();
        ASSERT_TRUE(picker()) << where;
        EXPECT_NE(drawnText(*picker()->child<Sprite>("card")).find(told), std::string::npos)
            << drawnText(*picker()->child<Sprite>("card"));
        tapChild("cancel");
    }
}

// Dates past 2262 (beyond the standard clock's nanoseconds) are listed, as the newest.
TEST_F(Gallery, EveryPictureIsListedWhateverItsDate) {
    const auto now = fs::file_time_type::clock::now();
    writeBytes(folder / "old.png", smallPng());
    fs::last_write_time(folder / "old.png", now - std::chrono::hours(24 * 365 * 40));
    writeBytes(folder / "today.jpg", smallPng());
    writeBytes(folder / "future.png", smallPng());
    // 1 January 2300.
    const struct timespec times[2] = {{10413792000, 0}, {10413792000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (folder / "future.png").c_str(), times, 0), 0);
    struct stat st {};
    ASSERT_EQ(::stat((folder / "future.png").c_str(), &st), 0);
    if (st.st_mtim.tv_sec != 10413792000) GTEST_SKIP() << "the file system cannot hold the date";
    writeBytes(folder / "epoch.png", smallPng());
    const struct timespec epoch[2] = {{0, 0}, {0, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (folder / "epoch.png").c_str(), epoch, 0), 0);
    EXPECT_EQ(galleryPictures(folder),
              (std::vector<fs::path>{folder / "future.png", folder / "today.jpg",
                                     folder / "old.png", folder / "epoch.png"}));
}

// The folder is listed on a worker: with the workers held, the frames go on and no picker comes
// up; it comes with the listing.
TEST_F(Gallery, TheGalleryIsListedOffTheMainThread) {
    for (int i = 0; i < 3; ++i) writeBytes(folder / ("p" + std::to_string(i) + ".png"), smallPng());
    CameraRoll roll;
    holdBackgroundWork(true);
    roll.browseForImage();
    for (int frame = 0; frame < 5; ++frame) {
        step();
        EXPECT_FALSE(picker()) << "listed on the main thread";
    }
    holdBackgroundWork(false);
    step();
    ASSERT_TRUE(picker());
    EXPECT_TRUE(picker()->child<Sprite>("card")->getChildByName("photo2"));
    tapChild("cancel");
}

// The picker is a dialog like any other: a notice raised while it is open waits for it to close,
// and a picker opened under a notice waits for the notice.
TEST_F(Gallery, ThePickerTakesItsTurnAmongTheDialogs) {
    writeBytes(folder / "a.png", smallPng());
    CameraRoll roll;
    roll.browseForImage();
    step();
    ASSERT_TRUE(picker());
    auto notice = showOverlay(rt.stage(), {.name = "notice", .title = "Progress cannot be saved",
                                           .buttons = {{.label = "OK", .primary = true}}});
    step();
    EXPECT_FALSE(rt.stage().getChildByName("notice")) << "the notice came up over the picker";
    EXPECT_EQ(rt.stage().getChildAt(rt.stage().numChildren() - 1), picker());
    tapChild("cancel");
    for (int frame = 0; frame < 60 && !rt.stage().getChildByName("notice"); ++frame) step();
    ASSERT_TRUE(rt.stage().getChildByName("notice"));

    roll.browseForImage();
    step();
    step();
    EXPECT_FALSE(picker()) << "the picker came up over the notice";
    closeOverlay(notice);
    for (int frame = 0; frame < 60 && !picker(); ++frame) step();
    ASSERT_TRUE(picker());
    tapChild("cancel");
}

// A picture holding two codes gives both, the one found first in `data`.
TEST_F(Gallery, EveryCodeInAPictureIsFound) {
    const auto code = [](const std::string& text) {
        qr::QRCode qr;
        qr.encode(text);
        return qr.bitmapData();
    };
    auto photo = std::make_shared<BitmapData>(900, 420, false, 0xFFFFFFFF);
    for (const auto& [text, x] : {std::pair{"https://example.org/poster", 30.0},
                                  std::pair{"the card", 480.0}}) {
        const auto bitmap = code(text);
        const double scale = std::floor(380.0 / bitmap->width());
        Matrix m;
        m.scale(scale, scale);
        m.translate(x, 20);
        photo->draw(*bitmap, m);
    }
    const QrSearch search = searchQrCode(*photo);
    ASSERT_TRUE(search.found);
    ASSERT_EQ(search.all.size(), 2u);
    EXPECT_EQ(search.bytes, search.all.front());
    EXPECT_NE(std::find(search.all.begin(), search.all.end(), "the card"), search.all.end());
    EXPECT_NE(std::find(search.all.begin(), search.all.end(), "https://example.org/poster"),
              search.all.end());

    BarcodeDecoder decoder;
    std::vector<std::string> all;
    decoder.addEventListener(BarcodeEvent::SUCCESS, ListenerKey::tagged(this, "d"),
                             [&](Event& e) { all = static_cast<BarcodeEvent&>(e).all; });
    decoder.decodeFromBitmapData(photo);
    step();
    EXPECT_EQ(all, search.all);
}

}  // namespace
