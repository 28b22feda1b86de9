// Distributed notifications from a session bus of the test's own to the script's handler:
// one connection emits the signals as another program would, the trigger listens through
// BusSignals on another.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gio/gio.h>
#include <gtest/gtest.h>

#include "../platform/desktop/bus_test_support.h"
#include "../support/script_values.h"
#include "triggers/distributed_notifications.h"

namespace quorvik::triggers {
namespace {

using namespace platform::desktop::testing;
using platform::ErrorSlot;
using platform::GObjectPointer;
using quorvik::testing::integer;
using quorvik::testing::labelled;
using quorvik::testing::text;

constexpr const char* kPing = "org.example.Test.Ping";
constexpr const char* kPlayerChanges = "org.mpris.MediaPlayer2.Player.PropertiesChanged";

// The list of names a script's result record gives.
ScriptList names(std::initializer_list<const char*> texts) {
    ScriptList list;
    for (const char* name : texts)
        list.push_back(ScriptValue::ofText(name));
    return list;
}

struct HandlerRun {
    std::string handler;
    ScriptList arguments;
    bool operator==(const HandlerRun&) const = default;
};

void PrintTo(const HandlerRun& run, std::ostream* out) {
    *out << run.handler << " ";
    PrintTo(ScriptValue::ofList(run.arguments), out);
}

HandlerRun runOf(const std::string& name, const char* path, ScriptRecord info) {
    return {"do" + name, {text(name), text(path), ScriptValue::ofRecord(std::move(info))}};
}

class DistributedNotificationsBusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!haveSessionBus()) GTEST_SKIP() << "needs a session bus: run under dbus-run-session";
        senderBus_ = connectToSessionBus();
        listenerBus_ = connectToSessionBus();
        ASSERT_TRUE(senderBus_ && listenerBus_);
        bus_ = std::make_unique<platform::BusSignals>(listenerBus_.get(), recordLog());
        notifications_ = std::make_unique<DistributedNotifications>(
            *bus_,
            [this](std::string_view handler, ScriptList arguments) {
                ran_.push_back({std::string(handler), std::move(arguments)});
            },
            recordLog());
    }

    std::function<void(std::string_view)> recordLog() {
        return [this](std::string_view line) { logged_.emplace_back(line); };
    }

    // Subscribes as the script's result record does; in effect once this returns.
    void subscribe(std::initializer_list<const char*> subscribed) {
        notifications_->registerDistributedNotifications(names(subscribed));
        syncWithBus(loop_, listenerBus_.get());
    }

    // Sends the signal to everyone (taking the parameters) and waits until the bus passed it
    // on.
    void emit(const char* path, const char* interface, const char* member, GVariant* parameters) {
        ErrorSlot error;
        ASSERT_TRUE(g_dbus_connection_emit_signal(senderBus_.get(), nullptr, path, interface,
                                                  member, parameters, error.out()))
            << error.message();
        syncWithBus(loop_, senderBus_.get());
    }

    const std::vector<HandlerRun>& ranOnceThereAre(size_t count) {
        loop_.iterateUntil([&] { return ran_.size() >= count; });
        syncWithBus(loop_, listenerBus_.get());
        loop_.iterateUntil([] { return false; }, std::chrono::milliseconds(20));
        return ran_;
    }

    platform::MainLoop loop_;
    GObjectPointer<GDBusConnection> senderBus_, listenerBus_;
    std::vector<std::string> logged_;
    std::vector<HandlerRun> ran_;
    // The trigger goes before the bus it subscribed on.
    std::unique_ptr<platform::BusSignals> bus_;
    std::unique_ptr<DistributedNotifications> notifications_;
};

TEST_F(DistributedNotificationsBusTest, ASignalRunsTheHandlerOfItsName) {
    subscribe({kPing});
    emit("/the/path", "org.example.Test", "Ping", g_variant_new_parsed("({'who': <'x'>},)"));
    EXPECT_EQ(ranOnceThereAre(1),
              std::vector<HandlerRun>{runOf(kPing, "/the/path", labelled({{"who", text("x")}}))});
    EXPECT_TRUE(logged_.empty());
}

TEST_F(DistributedNotificationsBusTest, ANameSubscribedTwiceRunsTwice) {
    subscribe({kPing, kPing});
    emit("/the/path", "org.example.Test", "Ping", g_variant_new_parsed("(int32 1,)"));
    const HandlerRun once = runOf(kPing, "/the/path", labelled({{"arg0", integer(1)}}));
    EXPECT_EQ(ranOnceThereAre(2), (std::vector<HandlerRun>{once, once}));
}

TEST_F(DistributedNotificationsBusTest, PersistentIdsArriveAsHexadecimalDigits) {
    subscribe({kPing, kPlayerChanges});
    emit("/the/path", "org.example.Test", "Ping",
         g_variant_new_parsed("({'Library PersistentID': <int64 255>, "
                              "'Persistent ID': <'-1'>, 'PersistentID': <objectpath '/x'>},)"));
    // An unsigned ID beyond the signed range keeps every digit on its way.
    emit("/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties", "PropertiesChanged",
         g_variant_new_parsed("('org.mpris.MediaPlayer2.Player', {'Metadata': <{'xesam:title': "
                              "<'Song'>, 'PersistentID': <uint64 18446744073709551614>}>}, "
                              "@as [])"));
    EXPECT_EQ(ranOnceThereAre(2),
              (std::vector<HandlerRun>{
                  runOf(kPing, "/the/path",
                        labelled({{"Library PersistentID", text("00000000000000FF")},
                                  {"Persistent ID", text("FFFFFFFFFFFFFFFF")},
                                  {"PersistentID", text("0000000000000000")}})),
                  runOf(kPlayerChanges, "/org/mpris/MediaPlayer2",
                        labelled({{"xesam:title", text("Song")},
                                  {"PersistentID", text("FFFFFFFFFFFFFFFE")}})),
              }));
}

}  // namespace
}  // namespace quorvik::triggers
