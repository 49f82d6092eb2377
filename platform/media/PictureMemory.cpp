#include "platform/media/PictureMemory.h"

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
    }
    return *this;
}

void MemoryBudget::Reservation::release() {
    if (!budget_) return;
    {
        std::lock_guard lock(budget_->mutex_);
        budget_->held_ -= bytes_;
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
    held_ += bytes;
    peak_ = std::max(peak_, held_);
    if (first) freed_.notify_all();
    return {this, bytes};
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
    static MemoryBudget budget(kPictureMemoryBudget);
    return budget;
}

}  // namespace platform
