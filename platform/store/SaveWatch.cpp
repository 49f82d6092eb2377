#include "platform/store/SaveWatch.h"

#include "platform/RunContext.h"

#include <set>

namespace platform {

namespace {

struct SaveWatchRun {
    SaveHandlers handlers;
    std::set<std::filesystem::path> failing;
};
SaveWatchRun* run() {
    RunContext* context = RunContext::current();
    return context ? &context->get<SaveWatchRun>() : nullptr;
}

}  // namespace

void setSaveHandlers(SaveHandlers handlers) {
    if (SaveWatchRun* state = run()) state->handlers = std::move(handlers);
}

void noteWrite(const std::filesystem::path& file, const std::string& reason) {
    SaveWatchRun* state = run();
    if (!state) return;
    if (reason.empty()) {
        state->failing.erase(file);
        state->failing.erase(file.parent_path());
        return;
    }
    const bool runBegins = state->failing.empty();
    state->failing.insert(file);
    if (runBegins && state->handlers.failing) state->handlers.failing({file, reason});
}

void noteToldFailure(const std::filesystem::path& file) {
    if (SaveWatchRun* state = run()) state->failing.insert(file);
}

void noteUnreadable(const std::filesystem::path& file, const std::filesystem::path& keptAs) {
    SaveWatchRun* state = run();
    if (state && state->handlers.unreadable) state->handlers.unreadable(file, keptAs);
}

void noteReset(const std::filesystem::path& file, const std::filesystem::path& keptAs,
               const ResetNotice& notice) {
    SaveWatchRun* state = run();
    if (state && state->handlers.reset) state->handlers.reset(file, keptAs, notice);
}

}  // namespace platform
