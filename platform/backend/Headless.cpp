/*
 * Steps the runtime a set number of times and, when a path is given, renders the stage once after
 * the last step.
 */
#include "platform/backend/Headless.h"

#include "platform/media/BackgroundWork.h"
#include "platform/render/Renderer.h"

namespace platform {

bool writeStagePng(Stage& stage, double scale, const std::string& path) {
    Renderer renderer(scale);
    renderer.render(stage);
    return renderer.writePng(path);
}

void stepHeadless(Runtime& runtime) {
    settleBackgroundWork();
    runtime.step();
}

bool runHeadless(Runtime& rt, const HeadlessSettings& settings, std::string& message) {
    // A count of zero or less steps nothing, yet the screenshot is still written.
    for (long i = 0; i < settings.frames; ++i) stepHeadless(rt);
    if (settings.screenshot.empty()) return true;
    if (writeStagePng(rt.stage(), settings.scale, settings.screenshot)) return true;
    message = "cannot write " + settings.screenshot;
    return false;
}

}  // namespace platform
