#include "platform/system_configuration/system_bus.h"

namespace quorvik::platform::system_configuration {

SystemBusConnection connectToSystemBus() {
    ErrorSlot error;
    const TextPointer address{
        g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SYSTEM, nullptr, error.out())};
    SystemBusConnection bus;
    if (address) {
        bus.connection.reset(g_dbus_connection_new_for_address_sync(
            address.get(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, error.out()));
    }
    if (!bus.connection) bus.whyNone = error ? error.message() : "unknown reason";
    return bus;
}

}  // namespace quorvik::platform::system_configuration
