/*
 * Clears the temporary files that cut-off writes left beside a file reached through a link; it
 * does nothing without a current run, for a plain file, or when the links cannot be followed.
 */
#include "platform/store/LinkLeftovers.h"

#include "platform/RunContext.h"
#include "platform/Trace.h"
#include "platform/store/LinkTarget.h"
#include "platform/store/TemporaryFile.h"

#include <set>

namespace platform {

namespace fs = std::filesystem;

namespace {

// The files whose leftovers the run has cleared.
struct LinkLeftoversRun {
    std::set<fs::path> cleared;
};

}  // namespace

void clearLeftoversOfLinkedFile(const fs::path& file) {
    RunContext* run = RunContext::current();
    if (!run) return;
    const LinkTarget at = followLinks(file);
    if (!at.linked || at.code) return;
    const fs::path target = shownPath(at);
    // Keyed by the target, not the link, so two links to one file clear it once.
    if (!run->get<LinkLeftoversRun>().cleared.insert(target).second) return;
    if (int removed = removeLeftoverTemporaryFiles(target.parent_path(), at.name))
        trace("Removed", removed, "temporary files of cut-off writes of", target.string());
}

}  // namespace platform
