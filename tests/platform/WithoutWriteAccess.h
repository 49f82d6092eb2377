// A scenario run by a process that may not write to a folder.
#pragma once

#include "platform/Trace.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

// Runs `scenario` in a child process that may not write to `folder` (a root process drops to
// the nobody user for it, whose the files in the folder then are, as a player's own) and returns
// its exit code; 76 or 77 mean write access could not be taken away here. The scenario can call
// its argument to have the parent open the folder to everyone.
inline int runWithoutWriteAccess(const std::filesystem::path& folder,
                                 const std::function<int(const std::function<void()>&)>& scenario) {
    namespace fs = std::filesystem;
    using fs::perms;
    const perms readable = perms::owner_read | perms::owner_exec | perms::group_read |
                           perms::group_exec | perms::others_read | perms::others_exec;
    fs::permissions(folder.parent_path(), readable | perms::owner_write);
    if (::geteuid() == 0)
        for (const auto& entry : fs::directory_iterator(folder))
            if (::lchown(entry.path().c_str(), 65534, 65534) != 0) return 75;
    fs::permissions(folder, readable);
    int toParent[2], toChild[2];
    if (::pipe(toParent) != 0 || ::pipe(toChild) != 0) return 75;
    pid_t child = ::fork();
    if (child == 0) {
        platform::setTraceSink([](const std::string&) {});
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(76);
        if (::access(folder.c_str(), W_OK) == 0) ::_exit(77);
        ::_exit(scenario([&] {
            char c = 'o';
            if (::write(toParent[1], &c, 1) != 1 || ::read(toChild[0], &c, 1) != 1) ::_exit(78);
        }));
    }
    ::close(toParent[1]);
    char c;
    if (::read(toParent[0], &c, 1) == 1) {
        fs::permissions(folder, perms::all);
        if (::write(toChild[1], &c, 1) != 1) return 79;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    for (int fd : {toParent[0], toChild[0], toChild[1]}) ::close(fd);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
