/*
 * Turns a picture's open descriptor into a stdio stream, putting custom read, seek and close
 * callbacks in between when the file is watched. watch() records a file in the one shared Hook;
 * openFileStream counts the open there, and each read looks the record up again to see whether it
 * must block. One mutex guards the Hook, with one condition variable to wake blocked reads and
 * another to report their number. A file has to be watched before it is opened, as a plain stream
 * stays plain.
 */
#include "platform/media/FileReads.h"

#include "platform/media/BackgroundWork.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

namespace platform {

namespace {

struct Watched {
    int opens = 0;
    std::optional<std::uint64_t> stallAt;
};

// Never destroyed: a read left stalled at the end of a test may go on during the process's exit.
struct Hook {
    std::mutex mutex;
    std::condition_variable lifted;   // wakes stalled reads alone, as nothing else would
    std::condition_variable changed;  // the number of stalled reads
    std::map<std::string, Watched> files;
    int stalled = 0;
    // Grows with each lift(). A blocked read waits for it to change, so it goes on even if its
    // file is watched again with a new stall before it wakes.
    long lifts = 0;
};
Hook& hook() {
    static Hook& h = *new Hook;
    return h;
}
// Whether any file is watched: the common case takes no lock.
std::atomic<bool> gWatching = false;

struct WatchedStream {
    int fd;
    std::string file;
    std::uint64_t at = 0;
};

// With stallAt 100, a read of 4096 bytes at 90 is cut to 10, and the next one, at 100, waits for
// lift().
ssize_t readWatched(void* cookie, char* to, std::size_t n) {
    auto& stream = *static_cast<WatchedStream*>(cookie);
    Hook& h = hook();
    {
        std::unique_lock lock(h.mutex);
        const auto found = h.files.find(stream.file);
        if (found != h.files.end() && found->second.stallAt) {
            const std::uint64_t stallAt = *found->second.stallAt;
            if (stream.at < stallAt) {
                // The bytes before the stall come at once.
                n = std::size_t(std::min<std::uint64_t>(n, stallAt - stream.at));
            } else {
                ++h.stalled;
                h.changed.notify_all();
                {
                    WaitOutsideTheGame outside;
                    const long lifts = h.lifts;
                    h.lifted.wait(lock, [&] { return h.lifts != lifts; });
                }
                --h.stalled;
                h.changed.notify_all();
            }
        }
    }
    // The mutex is released by now, so a slow read here holds up neither other streams nor lift().
    const ssize_t got = ::read(stream.fd, to, n);
    if (got > 0) stream.at += std::uint64_t(got);
    return got;
}

int seekWatched(void* cookie, off64_t* offset, int whence) {
    auto& stream = *static_cast<WatchedStream*>(cookie);
    const off64_t at = ::lseek64(stream.fd, *offset, whence);
    if (at < 0) return -1;
    *offset = at;
    // Ties the stall to the file position: after a seek back below it, reads pass again up to that
    // byte.
    stream.at = std::uint64_t(at);
    return 0;
}

int closeWatched(void* cookie) {
    auto* stream = static_cast<WatchedStream*>(cookie);
    const int result = ::close(stream->fd);
    delete stream;
    return result;
}

}  // namespace

std::FILE* openFileStream(int fd, const std::filesystem::path& file) {
    if (gWatching) {
        Hook& h = hook();
        std::lock_guard lock(h.mutex);
        if (const auto found = h.files.find(file.string()); found != h.files.end()) {
            ++found->second.opens;
            auto* stream = new WatchedStream{fd, file.string()};
            std::FILE* f =
                ::fopencookie(stream, "rb", {readWatched, nullptr, seekWatched, closeWatched});
            if (!f) delete stream;
            return f;
        }
    }
    return ::fdopen(fd, "rb");
}

namespace file_reads {

void watch(const std::filesystem::path& file, std::optional<std::uint64_t> stallAt) {
    Hook& h = hook();
    std::lock_guard lock(h.mutex);
    // Replaces an earlier record, its count included. The key is the path's text, so
    // openFileStream must be given the same spelling.
    h.files[file.string()] = {0, stallAt};
    gWatching = true;
}

void lift() {
    Hook& h = hook();
    std::unique_lock lock(h.mutex);
    for (auto& [name, watched] : h.files) watched.stallAt.reset();
    ++h.lifts;
    h.lifted.notify_all();
    // Returns once every stalled read goes on again (work that waits outside no more).
    h.changed.wait(lock, [&] { return h.stalled == 0; });
}

void forget() {
    // lift() takes the mutex itself, so it must return before the lock below. A stream still open
    // afterwards finds no record and reads straight on.
    lift();
    Hook& h = hook();
    std::lock_guard lock(h.mutex);
    h.files.clear();
    gWatching = false;
}

int opens(const std::filesystem::path& file) {
    Hook& h = hook();
    std::lock_guard lock(h.mutex);
    const auto found = h.files.find(file.string());
    return found == h.files.end() ? 0 : found->second.opens;
}

int stalled() {
    Hook& h = hook();
    std::lock_guard lock(h.mutex);
    return h.stalled;
}

bool untilStalled(int count) {
    Hook& h = hook();
    std::unique_lock lock(h.mutex);
    return h.changed.wait_for(lock, std::chrono::seconds(10), [&] { return h.stalled >= count; });
}

}  // namespace file_reads

}  // namespace platform
