#include "platform/services/SaveNotice.h"

#include "platform/services/Overlay.h"

namespace platform {

void showSaveNotice(Stage& stage, const std::string& reason) {
    showOverlay(stage, {.name = "saveNoticeOverlay",
                        .title = "Progress cannot be saved",
                        .lines = {reason, "You can play, but nothing will be kept."},
                        .buttons = {{.label = "OK", .primary = true}},
                        .closeOnBackdrop = true});
}

}  // namespace platform
