#pragma once
// One memory budget for every picture being read at once. A read reserves what it holds whole
// (a progressive JPEG's coefficients, an interlaced PNG's rows, the bitmap it makes) before it
// allocates it, and waits while the budget is spent, so that however many pictures the gallery
// shows, the reads together never hold more than the budget. Work the player waits for goes
// before any other that waits.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace platform {

// The game's: room for one picture at the size limits and the thumbnails beside it, within the
// game's 300 MB.
inline constexpr std::uint64_t kPictureMemoryBudget = 160ull << 20;

class MemoryBudget {
public:
    explicit MemoryBudget(std::uint64_t bytes) : total_(bytes) {}
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

    // Bytes held until it is destroyed; empty when the wait was given up.
    class Reservation {
    public:
        Reservation() = default;
        Reservation(Reservation&& other) noexcept { *this = std::move(other); }
        Reservation& operator=(Reservation&& other) noexcept;
        ~Reservation() { release(); }
        explicit operator bool() const { return budget_ != nullptr; }

    private:
        friend class MemoryBudget;
        Reservation(MemoryBudget* budget, std::uint64_t bytes) : budget_(budget), bytes_(bytes) {}
        void release();
        MemoryBudget* budget_ = nullptr;
        std::uint64_t bytes_ = 0;
    };

    // Waits until `bytes` fit beside what is held (more than the whole budget waits until
    // nothing else is held). `first`: the player waits for it, so no other waiting request is
    // granted before it. Gives up, empty, once `giveUp` says so (asked every few milliseconds).
    Reservation reserve(std::uint64_t bytes, bool first, const std::function<bool()>& giveUp);

    std::uint64_t held() const;
    // Requests waiting for room.
    int waiting() const;
    // The most ever held at once.
    std::uint64_t peak() const;

private:
    const std::uint64_t total_;
    mutable std::mutex mutex_;
    std::condition_variable freed_;
    std::uint64_t held_ = 0, peak_ = 0;
    int waiting_ = 0, firstWaiting_ = 0;
};

// The budget of every picture read of the process.
MemoryBudget& pictureMemory();

}  // namespace platform
