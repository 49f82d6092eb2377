/*
 * Keeps, for the current run, which saved files fail to be written, which are out of reach and
 * what the player has been told already, and calls the run's handlers when there is something new
 * to tell. The sets of told files only grow, so each of those messages comes once per file, while
 * the failing and away records are erased as files recover. Without a current run, notes are
 * dropped and queries answer as if nothing were wrong.
 */
#include "platform/store/SaveWatch.h"

#include "platform/RunContext.h"

#include <map>
#include <set>

namespace platform {

namespace {

struct SaveWatchRun {
    SaveHandlers handlers;
    // Files and folders failing now, with the reason of their last failure.
    std::map<std::filesystem::path, std::string> failing;
    // Files whose last read found them out of reach; those told so, and told back in reach.
    std::set<std::filesystem::path> away, toldAway, toldBack;
    // Files told started through their links.
    std::set<std::filesystem::path> toldStarted;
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
    // Taken before the failure is recorded: if a.json is failing already, b.json is added without
    // a message, and the handler is called again only after the map has emptied.
    const bool runBegins = state->failing.empty();
    state->failing[file] = reason;
    if (runBegins && state->handlers.failing) state->handlers.failing({file, reason});
}

void noteToldFailure(const std::filesystem::path& file) {
    // An existing reason is kept. A new entry has an empty one, so failingReason returns nothing
    // for it, yet it still counts as failing and silences the next failure.
    if (SaveWatchRun* state = run()) state->failing.emplace(file, std::string());
}

std::string failingReason(const std::filesystem::path& file) {
    SaveWatchRun* state = run();
    if (!state) return {};
    const auto found = state->failing.find(file);
    return found == state->failing.end() ? std::string() : found->second;
}

void noteUnreadable(const std::filesystem::path& file, const std::filesystem::path& keptAs,
                    const ResetNotice& notice) {
    SaveWatchRun* state = run();
    if (state && state->handlers.unreadable) state->handlers.unreadable(file, keptAs, notice);
}

void noteReset(const std::filesystem::path& file, const std::filesystem::path& keptAs,
               const ResetNotice& notice) {
    SaveWatchRun* state = run();
    if (state && state->handlers.reset) state->handlers.reset(file, keptAs, notice);
}

void noteOutOfReach(const LinkAway& away) {
    SaveWatchRun* state = run();
    if (!state) return;
    std::set<std::filesystem::path>& told = away.back ? state->toldBack : state->toldAway;
    // Being back in reach does not erase the file here; only noteInReach does, so outOfReach stays
    // true after a `back` note.
    if (!away.back) state->away.insert(away.file);
    if (told.insert(away.file).second && state->handlers.outOfReach)
        state->handlers.outOfReach(away);
}

void noteInReach(const std::filesystem::path& file) {
    if (SaveWatchRun* state = run(); state && !state->away.empty()) state->away.erase(file);
}

bool outOfReach(const std::filesystem::path& file) {
    SaveWatchRun* state = run();
    return state && state->away.contains(file);
}

void noteStartedThroughLink(const LinkAway& at) {
    SaveWatchRun* state = run();
    if (state && state->toldStarted.insert(at.file).second && state->handlers.started)
        state->handlers.started(at);
}

}  // namespace platform
