#include "platform/media/PictureMemory.h"

#include "platform/media/BackgroundWork.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace platform {

namespace {
// How often a waiting reservation asks whether to give up (seldom enough that the wait spends
// far less CPU time than shows a worker at work: see BackgroundWork.h).
constexpr auto kGiveUpCheck = std::chrono::milliseconds(100);
}  // namespace

MemoryBudget::Reservation& MemoryBudget::Reservation::operator=(Reservation&& other) noexcept {
    if (this != &other) {
        release();
        budget_ = std::exchange(other.budget_, nullptr);
        claim_ = std::move(other.claim_);
    }
    return *this;
}

void MemoryBudget::Reservation::release() {
    if (!claim_) return;
    {
        MemoryBudget& b = *budget_;
        std::lock_guard lock(b.mutex_);
        b.held_ -= claim_->held;
        b.aside_ -= claim_->aside;
        std::erase(b.claims_, claim_.get());
    }
    budget_->freed_.notify_all();
    claim_.reset();
}

bool MemoryBudget::Reservation::inUse(std::uint64_t bytes, const std::function<bool()>& giveUp) {
    MemoryBudget& b = *budget_;
    Claim& claim = *claim_;
    std::unique_lock lock(b.mutex_);
    const std::uint64_t holds = claim.held + claim.aside;
    if (bytes > holds) {
        const std::uint64_t rest = std::max(claim.claimed, bytes) - holds;
        if (!b.takeRoom(lock, rest, claim.first, giveUp)) return false;
        claim.held += rest;
    }
    claim.used = bytes;
    return true;
}

bool MemoryBudget::fits(std::uint64_t bytes, bool first) const {
    if (!first && firstWaiting_ > 0) return false;
    return held_ == 0 || held_ + bytes <= total_;
}

bool MemoryBudget::takeRoom(std::unique_lock<std::mutex>& lock, std::uint64_t bytes, bool first,
                            const std::function<bool()>& giveUp) {
    if (first) ++firstWaiting_;
    bool granted = fits(bytes, first);
    if (!granted) {
        ++waiting_;
        // The worker's marks are taken outside the budget's lock (the workers ask the budget
        // under theirs).
        lock.unlock();
        {
            // Settling need not wait for a request whose room is held by work stuck outside;
            // once answered, the work goes on at once, though its room no longer fits beside
            // itself.
            bool answered = false;
            WaitOutsideTheGame outside([this, bytes, first, &answered] {
                std::lock_guard asked(mutex_);
                return !answered && !fits(bytes, first);
            });
            lock.lock();
            while (!(granted = fits(bytes, first)) && !(giveUp && giveUp()))
                freed_.wait_for(lock, kGiveUpCheck);
            answered = true;
            // Counted before the lock is let go, so that no other request takes the room.
            if (granted) held_ += bytes;
            --waiting_;
            if (first) --firstWaiting_;
            lock.unlock();
        }
        lock.lock();
    } else {
        held_ += bytes;
        if (first) --firstWaiting_;
    }
    peak_ = std::max(peak_, held_);
    // Another waiting request may go now that this one has left the line.
    if (first || !granted) freed_.notify_all();
    return granted;
}

MemoryBudget::Reservation MemoryBudget::reserve(std::uint64_t bytes, bool first,
                                                const std::function<bool()>& giveUp) {
    std::unique_lock lock(mutex_);
    if (!takeRoom(lock, bytes, first, giveUp)) return {};
    auto claim = std::make_unique<Claim>(Claim{backgroundWorkTag(), first, bytes, bytes, 0, bytes});
    if (claim->tag) claims_.push_back(claim.get());
    return {this, std::move(claim)};
}

void MemoryBudget::setAside(const void* tag) {
    {
        std::lock_guard lock(mutex_);
        for (Claim* claim : claims_) {
            if (claim->tag != tag) continue;
            // Room it has not put to use goes back; what it uses counts aside, within the cap.
            const std::uint64_t usedHeld =
                claim->used > claim->aside ? claim->used - claim->aside : 0;
            held_ -= claim->held;
            claim->held = 0;
            if (aside_ + usedHeld <= asideCap_) {
                aside_ += usedHeld;
                claim->aside += usedHeld;
            } else {
                held_ += usedHeld;
                claim->held = usedHeld;
            }
        }
    }
    freed_.notify_all();
}

std::uint64_t MemoryBudget::heldAside() const {
    std::lock_guard lock(mutex_);
    return aside_;
}

std::uint64_t MemoryBudget::held() const {
    std::lock_guard lock(mutex_);
    return held_;
}

int MemoryBudget::waiting() const {
    std::lock_guard lock(mutex_);
    return waiting_;
}

std::uint64_t MemoryBudget::peak() const {
    std::lock_guard lock(mutex_);
    return peak_;
}

MemoryBudget& pictureMemory() {
    static MemoryBudget& budget = *new MemoryBudget(kPictureMemoryBudget);
    return budget;
}

}  // namespace platform
