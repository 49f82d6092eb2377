/*
 * Holds the application object in the run's state, so listeners added through shared() meet on one
 * object.
 */
#include "platform/services/Application.h"

#include "platform/RunContext.h"

namespace platform {

namespace {
struct ApplicationSlot {
    Application app;
};
}  // namespace

Application& Application::shared() { return runState<ApplicationSlot>("the application").app; }

}  // namespace platform
