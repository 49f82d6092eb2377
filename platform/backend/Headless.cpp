#include "platform/backend/Headless.h"

#include "platform/render/Renderer.h"

namespace platform {

bool writeStagePng(Stage& stage, double scale, const std::string& path) {
    Renderer renderer(scale);
    renderer.render(stage);
    return renderer.writePng(path);
}

bool runHeadless(Runtime& rt, const HeadlessSettings& settings, std::string& message) {
    for (long i = 0; i < settings.frames; ++i) rt.step();
    if (settings.screenshot.empty()) return true;
    if (writeStagePng(rt.stage(), settings.scale, settings.screenshot)) return true;
    message = "cannot write " + settings.screenshot;
    return false;
}

}  // namespace platform
