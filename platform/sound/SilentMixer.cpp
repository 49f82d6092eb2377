#include "platform/sound/MixerBackend.h"

#include <algorithm>

namespace platform {

namespace {
// Clock values are sums of frame times; a play due at a frame's time ends on that frame.
constexpr double kClockSlackMs = 1e-6;
}  // namespace

void SilentMixer::start(const PlayRequest& r) {
    double loopMs = std::max(0.0, r.sound->lengthMs - r.startMs);
    ends_.emplace_back(r.nowMs + loopMs * r.plays, r.id);
}

void SilentMixer::stop(PlayId id) {
    std::erase_if(ends_, [id](const auto& e) { return e.second == id; });
}

std::vector<PlayId> SilentMixer::takeFinished(double nowMs) {
    std::vector<std::pair<double, PlayId>> done;
    std::erase_if(ends_, [&](const auto& e) {
        if (e.first > nowMs + kClockSlackMs) return false;
        done.push_back(e);
        return true;
    });
    std::sort(done.begin(), done.end());
    std::vector<PlayId> ids;
    for (auto& [end, id] : done) ids.push_back(id);
    return ids;
}

}  // namespace platform
