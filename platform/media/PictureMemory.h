#pragma once
// One memory budget for every picture being read at once. A read reserves what it holds whole
// (a progressive JPEG's coefficients, an interlaced PNG's rows, the bitmap it makes) before it
// allocates it, and waits while the budget is spent, so that however many pictures the gallery
// shows, the reads together never hold more than the budget. Work the player waits for goes
// before any other that waits. A read takes its whole room at once (two reads each holding part
// of theirs would wait for each other), and says how much of it it has put to use so far.
//
// When the worker of a read is stuck outside the game (BackgroundWork.h), the room it has not put
// to use is given back, so the reads behind it go on; what it has put to use is set aside: it no
// longer counts against the budget, and is freed when the stuck read ends. What is set aside at
// once is capped (kPictureMemoryAside); beyond the cap, what a stuck read uses keeps counting
// against the budget. So the reads together never hold more than the budget and the cap. A stuck
// read that wakes and would use more than it still holds first waits for room for the rest.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

// The game's: room for one picture at the size limits (a 25-megapixel progressive JPEG with its
// colour at full resolution holds about 163 MB) and the thumbnails beside it.
inline constexpr std::uint64_t kPictureMemoryBudget = 192ull << 20;
// Room for what stuck reads have put to use (one stuck read of the largest picture held whole,
// or many stuck early), beside the budget.
inline constexpr std::uint64_t kPictureMemoryAside = 176ull << 20;

class MemoryBudget {
    struct Claim;

public:
    explicit MemoryBudget(std::uint64_t bytes, std::uint64_t aside = kPictureMemoryAside)
        : total_(bytes), asideCap_(aside) {}
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

    // Bytes held until it is destroyed; empty when the wait was given up.
    class Reservation {
    public:
        Reservation() = default;
        Reservation(Reservation&& other) noexcept = default;
        Reservation& operator=(Reservation&& other) noexcept;
        ~Reservation() { release(); }
        explicit operator bool() const { return claim_ != nullptr; }

        // Tells how much of its room the read has put to use (allocated and written): all of it
        // until told otherwise. Past what it still holds (its work was stuck, and the room it
        // had not used was given back), first waits for room for the rest, as reserve does;
        // false when that wait was given up.
        bool inUse(std::uint64_t bytes, const std::function<bool()>& giveUp);

    private:
        friend class MemoryBudget;
        Reservation(MemoryBudget* budget, std::unique_ptr<Claim> claim)
            : budget_(budget), claim_(std::move(claim)) {}
        void release();
        MemoryBudget* budget_ = nullptr;
        std::unique_ptr<Claim> claim_;
    };

    // Waits until `bytes` fit beside what is held (more than the whole budget waits until
    // nothing else is held). `first`: the player waits for it, so no other waiting request is
    // granted before it. Gives up, empty, once `giveUp` says so (asked every few milliseconds).
    // The reservation belongs to the background work that makes it (backgroundWorkTag). While
    // it waits for room that is not there, its worker counts as waiting outside the game.
    Reservation reserve(std::uint64_t bytes, bool first, const std::function<bool()>& giveUp);

    // The work's worker is stuck: gives back the room its reservations have not put to use, and
    // sets aside what they have, within the cap.
    void setAside(const void* tag);

    std::uint64_t held() const;
    // Held by reservations set aside.
    std::uint64_t heldAside() const;
    // Requests waiting for room.
    int waiting() const;
    // The most ever held at once.
    std::uint64_t peak() const;

private:
    struct Claim {
        const void* tag;             // the work that made it
        bool first;
        std::uint64_t claimed;       // the room asked for
        std::uint64_t held = 0;      // counted against the budget
        std::uint64_t aside = 0;     // set aside
        std::uint64_t used = 0;      // put to use
    };
    // Under the lock: whether a request fits now.
    bool fits(std::uint64_t bytes, bool first) const;
    // Waits until the request fits and counts it as held; false when given up.
    bool takeRoom(std::unique_lock<std::mutex>& lock, std::uint64_t bytes, bool first,
                  const std::function<bool()>& giveUp);

    const std::uint64_t total_, asideCap_;
    mutable std::mutex mutex_;
    std::condition_variable freed_;
    std::uint64_t held_ = 0, peak_ = 0, aside_ = 0;
    std::vector<Claim*> claims_;  // of work, while they live
    int waiting_ = 0, firstWaiting_ = 0;
};

// The budget of every picture read of the process (never destroyed: a worker left stuck at the
// end may release its part during the process's exit).
MemoryBudget& pictureMemory();

}  // namespace platform
