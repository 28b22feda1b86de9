#include "platform/private_bus_connection.h"

namespace quorvik::platform {

Result<GObjectPointer<GDBusConnection>> connectPrivatelyToBus(GBusType bus) {
    ErrorSlot error;
    const TextPointer address{g_dbus_address_get_for_bus_sync(bus, nullptr, error.out())};
    GObjectPointer<GDBusConnection> connection;
    if (address) {
        connection.reset(g_dbus_connection_new_for_address_sync(
            address.get(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, error.out()));
    }
    if (!connection) return fail(error ? error.message() : "unknown reason");
    return connection;
}

}  // namespace quorvik::platform
