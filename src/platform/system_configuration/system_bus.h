// A connection of the program's own to the system bus, for the services the dynamic store
// listens to there.
#pragma once

#include <string>

#include "platform/glib_handles.h"

namespace quorvik::platform::system_configuration {

struct SystemBusConnection {
    GObjectPointer<GDBusConnection> connection;
    std::string whyNone;  // when there is no connection: why
};

// Connects now. A connection of its own rather than GIO's shared one, which would end the
// whole program (exit-on-close) if the system bus ever went away; without a bus it fails
// at once.
SystemBusConnection connectToSystemBus();

}  // namespace quorvik::platform::system_configuration
