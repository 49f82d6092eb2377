#pragma once
// Ties a stand-in to the runtime it was made under: a new runtime is a new launch, so once the
// old runtime is gone the stand-in of that run counts as gone too.
#include "platform/Runtime.h"

#include <memory>

namespace platform {

class RunBinding {
public:
    RunBinding() {
        if (Runtime* rt = Runtime::current()) {
            stage_ = rt->stagePtr();
            bound_ = true;
        }
    }
    bool ended() const { return bound_ && stage_.expired(); }

private:
    std::weak_ptr<Stage> stage_;
    bool bound_ = false;
};

}  // namespace platform
