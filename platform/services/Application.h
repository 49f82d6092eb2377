#pragma once
// Events of the application itself rather than of the stage (the launch's invoke).
#include "platform/events/EventDispatcher.h"

namespace platform {

class Application : public EventDispatcher {
public:
    static constexpr const char* INVOKE = "invoke";
    // The application object of the current run.
    static Application& shared();
};

}  // namespace platform
