#pragma once
// The shared-level record as the runtime's dynamic value: what `loadLevelInfo` holds between the
// load screen (or the editor's test play) and the shared-level play screen.
#include "levels/SharedLevel.h"
#include "platform/store/Value.h"

namespace game {

platform::Value toValue(const levels::SharedLevel& level);

// The record's checks on a dynamic value (see levels::readSharedLevel). Never throws.
levels::SharedLevelRead checkSharedLevel(const platform::Value& value);

}  // namespace game
