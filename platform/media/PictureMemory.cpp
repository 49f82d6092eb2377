#include "platform/media/PictureMemory.h"

#include "platform/media/BackgroundWork.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace platform {

namespace {
// How often a waiting reservation asks whether to give up.
constexpr auto kGiveUpCheck = std::chrono::milliseconds(10);
}  // namespace

MemoryBudget::Reservation& MemoryBudget::Reservation::operator=(Reservation&& other) noexcept {
    if (this != &other) {
        release();
        budget_ = std::exchange(other.budget_, nullptr);
        bytes_ = std::exchange(other.bytes_, 0);
        tag_ = std::exchange(other.tag_, nullptr);
    }
    return *this;
}

void MemoryBudget::Reservation::release() {
    if (!budget_) return;
    {
        MemoryBudget& b = *budget_;
        std::lock_guard lock(b.mutex_);
        (b.setAside_.count(tag_) ? b.aside_ : b.held_) -= bytes_;
        if (tag_ && (b.heldBy_[tag_] -= bytes_) == 0) {
            b.heldBy_.erase(tag_);
            b.setAside_.erase(tag_);
        }
    }
    budget_->freed_.notify_all();
    budget_ = nullptr;
}

MemoryBudget::Reservation MemoryBudget::reserve(std::uint64_t bytes, bool first,
                                                const std::function<bool()>& giveUp) {
    std::unique_lock lock(mutex_);
    if (first) ++firstWaiting_;
    const auto fits = [&] {
        if (!first && firstWaiting_ > 0) return false;
        return held_ == 0 || held_ + bytes <= total_;
    };
    bool granted = fits();
    ++waiting_;
    while (!granted && !(giveUp && giveUp())) {
        freed_.wait_for(lock, kGiveUpCheck);
        granted = fits();
    }
    --waiting_;
    if (first) --firstWaiting_;
    if (!granted) {
        // Another waiting request may go now that this one has left the line.
        freed_.notify_all();
        return {};
    }
    // What work set aside reserves anew counts as any other read's.
    const void* tag = backgroundWorkTag();
    if (setAside_.count(tag)) tag = nullptr;
    held_ += bytes;
    if (tag) heldBy_[tag] += bytes;
    peak_ = std::max(peak_, held_);
    if (first) freed_.notify_all();
    return {this, bytes, tag};
}

bool MemoryBudget::setAside(const void* tag) {
    {
        std::lock_guard lock(mutex_);
        const auto found = heldBy_.find(tag);
        if (found == heldBy_.end() || setAside_.count(tag)) return true;
        if (aside_ + found->second > asideCap_) return false;
        held_ -= found->second;
        aside_ += found->second;
        setAside_.insert(tag);
    }
    freed_.notify_all();
    return true;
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
