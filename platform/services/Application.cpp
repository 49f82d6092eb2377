#include "platform/services/Application.h"

namespace platform {

Application& Application::shared() {
    static Application app;
    return app;
}

}  // namespace platform
