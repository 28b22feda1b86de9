// Tells when a service on the system bus announces that properties of one of its
// interfaces changed (org.freedesktop.DBus.Properties.PropertiesChanged): systemd-hostnamed
// for the host names, UPower for the power sources.
#pragma once

#include <functional>
#include <string>

#include "platform/glib_handles.h"
#include "platform/system_configuration/dynamic_store.h"

namespace quorvik::platform::system_configuration {

struct AnnouncingService {
    std::string busName;     // its well-known name: "org.freedesktop.hostname1"
    std::string objectPath;  // empty: any of its objects
    std::string interface;   // whose properties: "org.freedesktop.hostname1"
};

class PropertiesChangedWatch final : public ChangeSource {
  public:
    // Listens on the connection (holding a reference to it) and runs `changed` on GLib's
    // default main context with each announcement.
    PropertiesChangedWatch(GDBusConnection* connection, const AnnouncingService& service,
                           std::function<void()> changed);

  private:
    static void onPropertiesChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                    const gchar*, GVariant* parameters, gpointer self);

    std::function<void()> changed_;
    SignalSubscription subscription_;
};

}  // namespace quorvik::platform::system_configuration
