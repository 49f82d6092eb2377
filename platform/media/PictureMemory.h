#pragma once
// One memory budget for every picture being read at once. A read reserves what it holds whole
// (a progressive JPEG's coefficients, an interlaced PNG's rows, the bitmap it makes) before it
// allocates it, and waits while the budget is spent, so that however many pictures the gallery
// shows, the reads together never hold more than the budget. Work the player waits for goes
// before any other that waits.
//
// What a read holds when its worker is stuck outside the game (BackgroundWork.h) is set aside:
// it no longer counts against the budget, so the reads behind it go on, and it is freed when the
// stuck read ends. What is set aside at once is capped (kPictureMemoryAside), so that the reads
// together never hold more than the budget and the cap.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>

namespace platform {

// The game's: room for one picture at the size limits (a 25-megapixel progressive JPEG with its
// colour at full resolution holds about 163 MB) and the thumbnails beside it.
inline constexpr std::uint64_t kPictureMemoryBudget = 192ull << 20;
// Room for one stuck read of the largest picture held whole, beside the budget.
inline constexpr std::uint64_t kPictureMemoryAside = 176ull << 20;

class MemoryBudget {
public:
    explicit MemoryBudget(std::uint64_t bytes, std::uint64_t aside = kPictureMemoryAside)
        : total_(bytes), asideCap_(aside) {}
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
        Reservation(MemoryBudget* budget, std::uint64_t bytes, const void* tag)
            : budget_(budget), bytes_(bytes), tag_(tag) {}
        void release();
        MemoryBudget* budget_ = nullptr;
        std::uint64_t bytes_ = 0;
        const void* tag_ = nullptr;
    };

    // Waits until `bytes` fit beside what is held (more than the whole budget waits until
    // nothing else is held). `first`: the player waits for it, so no other waiting request is
    // granted before it. Gives up, empty, once `giveUp` says so (asked every few milliseconds).
    // The reservation belongs to the background work that makes it (backgroundWorkTag).
    Reservation reserve(std::uint64_t bytes, bool first, const std::function<bool()>& giveUp);

    // Sets aside what the reservations of a piece of work hold, if it fits beside what is set
    // aside already; false (nothing changed) when it does not.
    bool setAside(const void* tag);

    std::uint64_t held() const;
    // Held by reservations set aside.
    std::uint64_t heldAside() const;
    // Requests waiting for room.
    int waiting() const;
    // The most ever held at once.
    std::uint64_t peak() const;

private:
    const std::uint64_t total_, asideCap_;
    mutable std::mutex mutex_;
    std::condition_variable freed_;
    std::uint64_t held_ = 0, peak_ = 0, aside_ = 0;
    std::map<const void*, std::uint64_t> heldBy_;  // by work that holds anything
    std::set<const void*> setAside_;               // work whose holdings are set aside
    int waiting_ = 0, firstWaiting_ = 0;
};

// The budget of every picture read of the process (never destroyed: a worker left stuck at the
// end may release its part during the process's exit).
MemoryBudget& pictureMemory();

}  // namespace platform
