// A connection of its own to the session or the system bus. GIO's shared connection ends
// the whole program (exit-on-close) when its bus goes away; a service that can live without
// its bus holds a private one instead, and tells the user when it closes.
#pragma once

#include <gio/gio.h>

#include "core/base/result.h"
#include "platform/glib_handles.h"

namespace quorvik::platform {

// Connects now, blocking until the bus accepted the connection or refused it; the error is
// GIO's reason (no address, no such socket...).
Result<GObjectPointer<GDBusConnection>> connectPrivatelyToBus(GBusType bus);

}  // namespace quorvik::platform
