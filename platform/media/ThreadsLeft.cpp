#include "platform/media/ThreadsLeft.h"

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace platform {

namespace {

// Far enough below the limit that counting the user's threads one by one is not worth it.
constexpr long kClearlyBelow = 256;

// Every thread of the system, from /proc/loadavg ("0.20 0.18 0.12 1/80 11206": the 80); -1 when
// it cannot be read. The user's are never more.
long systemThreads() {
    std::FILE* file = std::fopen("/proc/loadavg", "r");
    if (!file) return -1;
    double load[3];
    long running = 0, all = -1;
    if (std::fscanf(file, "%lf %lf %lf %ld/%ld", &load[0], &load[1], &load[2], &running, &all) != 5)
        all = -1;
    std::fclose(file);
    return all;
}

// The real user id and the threads of the process, from its status file; false when it is gone.
bool processThreads(const char* pid, long& uid, long& threads) {
    const std::string path = std::string("/proc/") + pid + "/status";
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return false;
    char line[256];
    bool hasUid = false, hasThreads = false;
    while ((!hasUid || !hasThreads) && std::fgets(line, sizeof line, file)) {
        if (std::strncmp(line, "Uid:", 4) == 0) hasUid = std::sscanf(line + 4, "%ld", &uid) == 1;
        if (std::strncmp(line, "Threads:", 8) == 0)
            hasThreads = std::sscanf(line + 8, "%ld", &threads) == 1;
    }
    std::fclose(file);
    return hasUid && hasThreads;
}

}  // namespace

int userThreads() {
    DIR* proc = ::opendir("/proc");
    if (!proc) return -1;
    const long me = long(::getuid());
    long count = 0;
    while (const dirent* entry = ::readdir(proc)) {
        if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0]))) continue;
        long uid = -1, threads = 0;
        if (processThreads(entry->d_name, uid, threads) && uid == me) count += threads;
    }
    ::closedir(proc);
    return int(std::min<long>(count, kThreadsPlenty));
}

int threadsLeftToUser() {
    rlimit limit{};
    if (::getuid() == 0 || ::getrlimit(RLIMIT_NPROC, &limit) != 0 ||
        limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= rlim_t(kThreadsPlenty))
        return kThreadsPlenty;
    const long most = long(limit.rlim_cur);
    if (const long all = systemThreads(); all >= 0 && most - all >= kClearlyBelow)
        return int(most - all);
    const int mine = userThreads();
    if (mine <= 0) return kThreadsPlenty;  // no /proc to count in: a refusal will tell
    return int(std::max(0L, most - mine));
}

}  // namespace platform
