/*
 * Keeps the one live RunContext in a global pointer and looks up its state by type. The pointer is
 * cleared only after the slots are gone, so destructors of the state can still reach the context.
 */
#include "platform/RunContext.h"

#include <stdexcept>
#include <string>

namespace platform {

namespace {
RunContext* g_context = nullptr;
}  // namespace

RunContext::RunContext() {
    if (g_context) throw std::logic_error("a runtime is already running (one at a time)");
    g_context = this;
}

RunContext::~RunContext() {
    // State made while tearing down is torn down too.
    while (!slots_.empty()) {
        // Taken out of the list before it is destroyed, because its destructor may add slots and
        // so move the vector's elements.
        auto slot = std::move(slots_.back().second);
        slots_.pop_back();
        slot.reset();
    }
    g_context = nullptr;
}

RunContext* RunContext::current() { return g_context; }

RunContext& RunContext::require(const char* user) {
    if (!g_context) throw std::logic_error(std::string(user) + " needs a running Runtime");
    return *g_context;
}

void* RunContext::find(const std::type_index& type) {
    if (!onItsThread())
        throw std::logic_error("the run's state was reached from a worker thread (hand the "
                               "worker what it needs instead)");
    for (auto& [t, slot] : slots_)
        if (t == type) return slot->address();
    return nullptr;
}

}  // namespace platform
