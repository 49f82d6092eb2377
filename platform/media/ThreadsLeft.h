#pragma once
// The threads the user may still start under the per-user process limit (RLIMIT_NPROC), which
// counts every thread of every process of the user's real id, and which the system holds to for
// every user but root. Asked before a worker thread is made, so that the game's workers leave
// some to the libraries.
namespace platform {

// What threadsLeftToUser answers when nothing limits the threads.
inline constexpr int kThreadsPlenty = 1 << 20;

// The threads of the processes of the user's real id now, as /proc shows them; -1 when it
// cannot be told.
int userThreads();
// How many more threads the user may start now: the limit less the user's threads, or
// kThreadsPlenty when there is no limit, the user is root, or the count cannot be told.
int threadsLeftToUser();

}  // namespace platform
