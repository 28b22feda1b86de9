// What the tests of the desktop's D-Bus services share: connections of their own to the
// session bus that dbus-run-session starts for them, calls that wait while the main loop
// turns (the services answer on the same thread), a recorder of signals, and a tray watcher.
#pragma once

#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gio/gio.h>
#include <gtest/gtest.h>

#include "platform/desktop/exported_dbus_object.h"
#include "platform/glib_handles.h"
#include "platform/main_loop.h"

namespace quorvik::platform::desktop::testing {

// A connection of its own, so that each test's peers are separate clients of the bus.
inline GObjectPointer<GDBusConnection> connectToSessionBus() {
    ErrorSlot error;
    const TextPointer address{
        g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, error.out())};
    if (!address) return nullptr;
    return GObjectPointer<GDBusConnection>{g_dbus_connection_new_for_address_sync(
        address.get(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, error.out())};
}

struct CallOutcome {
    VariantRef reply;       // none on error
    std::string errorName;  // the D-Bus error's name
    std::string errorText;  // its message, without GDBus's prefix
    bool ok() const { return bool(reply); }
};

// Calls a method and turns the main loop until the answer comes.
inline CallOutcome callAndWait(MainLoop& loop, GDBusConnection* connection,
                               const std::string& destination, const std::string& path,
                               const std::string& interface, const std::string& method,
                               GVariant* parameters = nullptr) {
    struct Pending {
        bool done = false;
        CallOutcome outcome;
    } pending;
    g_dbus_connection_call(
        connection, destination.c_str(), path.c_str(), interface.c_str(), method.c_str(),
        parameters, nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            auto* waiting = static_cast<Pending*>(data);
            ErrorSlot error;
            waiting->outcome.reply = VariantRef::take(
                g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, error.out()));
            if (error) {
                const TextPointer name{g_dbus_error_get_remote_error(error.get())};
                if (name) waiting->outcome.errorName = name.get();
                GError* copy = g_error_copy(error.get());
                g_dbus_error_strip_remote_error(copy);
                waiting->outcome.errorText = copy->message;
                g_error_free(copy);
            }
            waiting->done = true;
        },
        &pending);
    // Longer than the call's own time-out: the answer, or the time-out, always comes.
    loop.iterateUntil([&] { return pending.done; }, std::chrono::seconds(10));
    return pending.outcome;
}

// The value of a property read through org.freedesktop.DBus.Properties.Get.
inline VariantRef propertyOf(MainLoop& loop, GDBusConnection* connection,
                             const std::string& destination, const std::string& path,
                             const std::string& interface, const std::string& name) {
    CallOutcome outcome =
        callAndWait(loop, connection, destination, path, "org.freedesktop.DBus.Properties", "Get",
                    g_variant_new("(ss)", interface.c_str(), name.c_str()));
    if (!outcome.ok()) return {};
    GVariant* value = nullptr;
    g_variant_get(outcome.reply.get(), "(v)", &value);
    return VariantRef::take(value);
}

inline std::string printed(const VariantRef& value) {
    if (!value) return "(none)";
    const TextPointer text{g_variant_print(value.get(), TRUE)};
    return text.get();
}

// A round trip to the bus: what the connection sent before (a match rule) is in effect.
inline void syncWithBus(MainLoop& loop, GDBusConnection* connection) {
    callAndWait(loop, connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                "org.freedesktop.DBus", "GetId");
}

inline bool nameHasOwner(MainLoop& loop, GDBusConnection* connection, const std::string& name) {
    CallOutcome outcome =
        callAndWait(loop, connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                    "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", name.c_str()));
    gboolean owned = FALSE;
    if (outcome.ok()) g_variant_get(outcome.reply.get(), "(b)", &owned);
    return owned;
}

// Owns a bus name on a connection for as long as it lives.
class NameOwner {
  public:
    NameOwner(MainLoop& loop, GDBusConnection* connection, const char* name)
        : ownership_(g_bus_own_name_on_connection(
              connection, name, G_BUS_NAME_OWNER_FLAGS_NONE,
              [](GDBusConnection*, const gchar*, gpointer self) {
                  static_cast<NameOwner*>(self)->owned_ = true;
              },
              [](GDBusConnection*, const gchar*, gpointer self) {
                  static_cast<NameOwner*>(self)->owned_ = false;
              },
              this, nullptr)) {
        loop.iterateUntil([this] { return owned_; });
    }
    bool owned() const { return owned_; }

  private:
    BusNameOwnership ownership_;
    bool owned_ = false;
};

// The signals one sender emits from one object path, in order.
class SignalRecorder {
  public:
    struct Signal {
        std::string interface;
        std::string name;
        VariantRef parameters;
    };

    SignalRecorder(MainLoop& loop, GDBusConnection* connection, const std::string& sender,
                   const std::string& path)
        : subscription_(connection,
                        g_dbus_connection_signal_subscribe(
                            connection, sender.c_str(), nullptr, nullptr, path.c_str(), nullptr,
                            G_DBUS_SIGNAL_FLAGS_NONE, &SignalRecorder::onSignal, this, nullptr)) {
        syncWithBus(loop, connection);
    }

    const std::vector<Signal>& signals() const { return signals_; }
    void clear() { signals_.clear(); }
    std::vector<std::string> names(const std::string& interface) const {
        std::vector<std::string> found;
        for (const Signal& signal : signals_)
            if (signal.interface == interface) found.push_back(signal.name);
        return found;
    }
    const Signal* last(const std::string& name) const {
        for (auto it = signals_.rbegin(); it != signals_.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }

  private:
    static void onSignal(GDBusConnection*, const gchar*, const gchar*, const gchar* interface,
                         const gchar* name, GVariant* parameters, gpointer self) {
        static_cast<SignalRecorder*>(self)->signals_.push_back(
            Signal{interface, name, VariantRef::take(g_variant_ref(parameters))});
    }

    SignalSubscription subscription_;
    std::vector<Signal> signals_;
};

// A tray's org.kde.StatusNotifierWatcher that records who registered.
class FakeWatcher {
  public:
    struct Registration {
        std::string sender;
        std::string service;
    };

    FakeWatcher(MainLoop& loop, GDBusConnection* connection) {
        Result<ExportedDbusObject> exported = ExportedDbusObject::create(
            connection, "/StatusNotifierWatcher",
            "<node><interface name='org.kde.StatusNotifierWatcher'>"
            "<method name='RegisterStatusNotifierItem'>"
            "<arg type='s' name='service' direction='in'/></method>"
            "</interface></node>",
            {.call =
                 [this](const std::string&, GVariant* parameters,
                        GDBusMethodInvocation* invocation) {
                     const gchar* service;
                     g_variant_get(parameters, "(&s)", &service);
                     registrations_.push_back(
                         {g_dbus_method_invocation_get_sender(invocation), service});
                     g_dbus_method_invocation_return_value(invocation, nullptr);
                 },
             .property = nullptr});
        if (exported) exported_ = std::move(exported).value();
        ownership_ = BusNameOwnership(g_bus_own_name_on_connection(
            connection, "org.kde.StatusNotifierWatcher", G_BUS_NAME_OWNER_FLAGS_NONE,
            [](GDBusConnection*, const gchar*, gpointer self) {
                static_cast<FakeWatcher*>(self)->owned_ = true;
            },
            nullptr, this, nullptr));
        loop.iterateUntil([this] { return owned_; });
    }

    bool owned() const { return owned_; }
    const std::vector<Registration>& registrations() const { return registrations_; }

  private:
    ExportedDbusObject exported_;
    BusNameOwnership ownership_;
    bool owned_ = false;
    std::vector<Registration> registrations_;
};

// Whether the test runs on a bus of its own (dbus-run-session), not on the user's.
inline bool haveSessionBus() {
    return std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr;
}

}  // namespace quorvik::platform::desktop::testing
