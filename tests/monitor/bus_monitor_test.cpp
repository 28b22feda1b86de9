// The bus monitor on the session bus that dbus-run-session starts for the test: what it
// hands over of each signal, that it sees signals sent to other connections, and that it
// leaves out the bus's signals about its own connection.
#include "monitor/bus/bus_monitor.h"

#include <memory>
#include <string>
#include <vector>

#include <gio/gio.h>
#include <gtest/gtest.h>

#include "platform/glib_handles.h"
#include "platform/main_loop.h"

namespace quorvik::vorlane {
namespace {

using platform::ErrorSlot;
using platform::GObjectPointer;
using platform::TextPointer;

struct Seen {
    std::string sender;
    std::string path;
    std::string name;  // interface.member
    std::string arguments;
};

GObjectPointer<GDBusConnection> connectToSessionBus() {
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

class BusMonitorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Result<std::unique_ptr<BusMonitor>> started = BusMonitor::start(
            BusKind::session,
            [this](const ObservedSignal& signal) {
                const TextPointer arguments{g_variant_print(signal.arguments, FALSE)};
                seen.push_back({std::string(signal.sender), std::string(signal.path),
                                std::string(signal.interface) + "." + std::string(signal.member),
                                arguments.get()});
            },
            nullptr);
        ASSERT_TRUE(started) << started.error().message;
        monitor = std::move(*started);
    }

    // Emits a marker and turns the loop until it comes: what was sent before has come too.
    void settle(GDBusConnection* connection) {
        g_dbus_connection_emit_signal(connection, nullptr, "/settle", "org.example.Test", "Settled",
                                      nullptr, nullptr);
        g_dbus_connection_flush_sync(connection, nullptr, nullptr);
        ASSERT_TRUE(loop.iterateUntil([this] {
            return !seen.empty() && seen.back().name == "org.example.Test.Settled";
        })) << "the marker signal never came";
    }

    std::vector<Seen> named(const std::string& name) const {
        std::vector<Seen> found;
        for (const Seen& signal : seen)
            if (signal.name == name) found.push_back(signal);
        return found;
    }

    platform::MainLoop loop;
    std::vector<Seen> seen;
    std::unique_ptr<BusMonitor> monitor;
};

TEST_F(BusMonitorTest, HandsOverEverySignalBroadcastOrUnicast) {
    ASSERT_EQ(monitor->coverage(), Coverage::everySignal);
    const GObjectPointer<GDBusConnection> sender = connectToSessionBus();
    const GObjectPointer<GDBusConnection> receiver = connectToSessionBus();
    ASSERT_TRUE(sender && receiver);
    g_dbus_connection_emit_signal(sender.get(), nullptr, "/org/example/Thing", "org.example.Test",
                                  "Ping", g_variant_new_parsed("({'who': <'x'>}, 3)"), nullptr);
    g_dbus_connection_emit_signal(sender.get(), g_dbus_connection_get_unique_name(receiver.get()),
                                  "/org/example/Thing", "org.example.Test", "Private",
                                  g_variant_new("(s)", "only for the receiver"), nullptr);
    settle(sender.get());

    const std::string senderName = g_dbus_connection_get_unique_name(sender.get());
    const std::vector<Seen> pings = named("org.example.Test.Ping");
    ASSERT_EQ(pings.size(), 1u);
    EXPECT_EQ(pings[0].sender, senderName);
    EXPECT_EQ(pings[0].path, "/org/example/Thing");
    EXPECT_EQ(pings[0].arguments, "({'who': <'x'>}, 3)");
    const std::vector<Seen> unicast = named("org.example.Test.Private");
    ASSERT_EQ(unicast.size(), 1u);
    EXPECT_EQ(unicast[0].arguments, "('only for the receiver',)");
}

TEST_F(BusMonitorTest, LeavesOutTheBusSignalsAboutItsOwnConnection) {
    const GObjectPointer<GDBusConnection> other = connectToSessionBus();
    ASSERT_TRUE(other);
    settle(other.get());

    const std::string own = "'" + monitor->uniqueName() + "'";
    const std::string otherName =
        "'" + std::string(g_dbus_connection_get_unique_name(other.get())) + "'";
    bool otherAcquired = false;
    for (const Seen& signal : seen) {
        if (signal.sender != "org.freedesktop.DBus") continue;
        EXPECT_EQ(signal.arguments.find(own), std::string::npos)
            << signal.name << " " << signal.arguments;
        if (signal.name == "org.freedesktop.DBus.NameAcquired" &&
            signal.arguments == "(" + otherName + ",)") {
            otherAcquired = true;
        }
    }
    // The same signal about another connection (sent to it alone) is shown.
    EXPECT_TRUE(otherAcquired);
}

}  // namespace
}  // namespace quorvik::vorlane
