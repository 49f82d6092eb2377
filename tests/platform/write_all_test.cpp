// The one writer of whole buffers: it goes on after short and interrupted writes, and stops on a
// failure or on a write that takes nothing.
#include "platform/store/WriteAll.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A stand-in for the system's write that answers from a script: a number of bytes to take
// (at most what is offered), 0, or -1 with an error number. Past the script it fails with EBADF,
// so a writer that would loop forever is stopped and counted.
struct Step {
    ssize_t taken;
    int error = 0;
};
std::vector<Step> g_script;
std::size_t g_calls = 0;
std::string g_written;

ssize_t scriptedWrite(int, const void* bytes, std::size_t count) {
    if (g_calls >= g_script.size() || g_calls > 100) {
        ++g_calls;
        errno = EBADF;
        return -1;
    }
    const Step step = g_script[g_calls++];
    if (step.taken < 0) {
        errno = step.error;
        return -1;
    }
    const std::size_t n = std::min(count, std::size_t(step.taken));
    g_written.append(static_cast<const char*>(bytes), n);
    return ssize_t(n);
}

TEST(WriteAll, GoesOnAfterShortWritesAndStopsOnNoProgressOrFailure) {
    const struct {
        const char* what;
        std::vector<Step> script;
        bool ok;
        std::size_t calls;
        int error;  // errno after a failure
    } cases[] = {
        {"one write", {{10}}, true, 1, 0},
        {"short writes", {{3}, {3}, {4}}, true, 3, 0},
        {"interrupted", {{-1, EINTR}, {4}, {-1, EINTR}, {6}}, true, 4, 0},
        {"a write of nothing", {{0}, {0}, {0}, {10}}, false, 1, EIO},
        {"nothing after a part", {{4}, {0}, {6}}, false, 2, EIO},
        {"disk full", {{2}, {-1, ENOSPC}}, false, 2, ENOSPC},
    };
    for (const auto& c : cases) {
        g_script = c.script;
        g_calls = 0;
        g_written.clear();
        errno = 0;
        EXPECT_EQ(platform::writeAll(7, "0123456789", scriptedWrite), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(g_written, "0123456789") << c.what;
        } else {
            EXPECT_EQ(errno, c.error) << c.what << ": " << std::strerror(errno);
        }
        EXPECT_EQ(g_calls, c.calls) << c.what;
    }
}

}  // namespace
