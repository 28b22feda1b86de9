#include "platform/system_configuration/properties_changed_watch.h"

namespace quorvik::platform::system_configuration {

PropertiesChangedWatch::PropertiesChangedWatch(GDBusConnection* connection,
                                               const AnnouncingService& service,
                                               std::function<void()> changed)
    : changed_(std::move(changed)),
      // The sender is the service's well-known name: GDBus follows the connection that owns
      // it (hostnamed starts on demand and leaves when idle) and drops the signal from others.
      // The interface is the signal's first argument.
      subscription_(connection,
                    g_dbus_connection_signal_subscribe(
                        connection, service.busName.c_str(), "org.freedesktop.DBus.Properties",
                        "PropertiesChanged",
                        service.objectPath.empty() ? nullptr : service.objectPath.c_str(),
                        service.interface.c_str(), G_DBUS_SIGNAL_FLAGS_NONE,
                        &PropertiesChangedWatch::onPropertiesChanged, this, nullptr)) {}

void PropertiesChangedWatch::onPropertiesChanged(GDBusConnection*, const gchar*, const gchar*,
                                                 const gchar*, const gchar*, GVariant* parameters,
                                                 gpointer self) {
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sa{sv}as)"))) return;
    // The values are read from the system itself, so what the signal says does not matter.
    const std::function<void()> changed = static_cast<PropertiesChangedWatch*>(self)->changed_;
    if (changed) changed();
}

}  // namespace quorvik::platform::system_configuration
