#include "listener_keys_elsewhere.h"

#include <string>

// The tag text is assembled here at run time, so it never shares storage with a literal of the
// test file.
platform::ListenerKey keyBuiltElsewhere(const platform::EventDispatcher* owner,
                                        const char* tag) {
    const std::string text = std::string(tag);
    return platform::ListenerKey::tagged(owner, text);
}
