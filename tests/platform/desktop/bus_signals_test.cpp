// Distributed notifications as signals on a session bus of the test's own: one connection
// emits, the other listens through BusSignals.
#include "platform/bus_signals.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gio/gio.h>
#include <gtest/gtest.h>

#include "../../support/scoped_environment.h"
#include "../../support/script_values.h"
#include "bus_test_support.h"
#include "platform/bus_signal_records.h"

namespace quorvik::platform {
namespace {

using namespace desktop::testing;
using namespace std::chrono_literals;
using quorvik::testing::integer;
using quorvik::testing::labelled;
using quorvik::testing::text;

constexpr const char* kPing = "org.example.Test.Ping";
constexpr const char* kTestInterface = "org.example.Test";
constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";
constexpr const char* kPlayerPath = "/org/mpris/MediaPlayer2";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
constexpr const char* kNoBus = "no session bus: distributed notifications are not delivered";

// What a receiver got, in a form tests compare.
struct Received {
    std::string name;
    ScriptValue object;
    ScriptRecord info;
    bool operator==(const Received&) const = default;
};

void PrintTo(const Received& received, std::ostream* out) {
    *out << received.name << " ";
    PrintTo(received.object, out);
    *out << " ";
    PrintTo(received.info, out);
}

class BusSignalsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!haveSessionBus()) GTEST_SKIP() << "needs a session bus: run under dbus-run-session";
        senderBus_ = connectToSessionBus();
        listenerBus_ = connectToSessionBus();
        ASSERT_TRUE(senderBus_ && listenerBus_);
        signals_ = std::make_unique<BusSignals>(listenerBus_.get(), recordLog());
    }

    BusSignals::Log recordLog() {
        return [this](std::string_view line) { logLines_.emplace_back(line); };
    }
    BusSignals::Receiver recordInto(std::vector<Received>& into) {
        return [&into](const DistributedNotification& notification) {
            into.push_back({notification.name, notification.object, notification.info});
        };
    }

    // Subscribes the name into received_; once this returns, the subscription is in effect.
    BusSignals::Subscription subscribe(const char* name) { return subscribeInto(name, received_); }
    BusSignals::Subscription subscribeInto(const char* name, std::vector<Received>& into) {
        Result<BusSignals::Subscription> subscription = signals_->subscribe(name, recordInto(into));
        EXPECT_TRUE(subscription) << (subscription ? "" : subscription.error().message);
        syncWithBus(loop_, listenerBus_.get());
        return subscription ? std::move(subscription).value() : BusSignals::Subscription();
    }

    // Sends the signal to everyone and waits until the bus has passed it on; takes the
    // parameters.
    void emit(const char* path, const char* interface, const char* member, GVariant* parameters,
              GDBusConnection* from = nullptr) {
        from = from ? from : senderBus_.get();
        ErrorSlot error;
        ASSERT_TRUE(g_dbus_connection_emit_signal(from, nullptr, path, interface, member,
                                                  parameters, error.out()))
            << error.message();
        syncWithBus(loop_, from);
    }
    void ping(const char* who) {
        emit("/the/path", kTestInterface, "Ping", g_variant_new_parsed("({'who': <%s>},)", who));
    }

    // Waits for `count` notifications in all, then turns the loop a while for any stray.
    const std::vector<Received>& receivedOnceThereAre(size_t count) {
        loop_.iterateUntil([&] { return received_.size() >= count; });
        syncWithBus(loop_, listenerBus_.get());
        loop_.iterateUntil([] { return false; }, 20ms);
        return received_;
    }

    Received pingFrom(const char* who) {
        return {kPing, text("/the/path"), labelled({{"who", text(who)}})};
    }

    MainLoop loop_;
    GObjectPointer<GDBusConnection> senderBus_, listenerBus_;
    std::vector<std::string> logLines_;
    std::vector<Received> received_;
    // Declared last: it goes before what its receivers and log write to.
    std::unique_ptr<BusSignals> signals_;
};

TEST_F(BusSignalsTest, ASignalReachesItsSubscriberWithItsPathAndArguments) {
    BusSignals::Subscription subscription = subscribe(kPing);
    ping("x");
    emit("/another/path", kTestInterface, "Ping",
         g_variant_new_parsed("('first', {'n': <int32 7>}, ['dropped'])"));
    EXPECT_EQ(
        receivedOnceThereAre(2),
        (std::vector<Received>{
            pingFrom("x"),
            {kPing, text("/another/path"), labelled({{"arg0", text("first")}, {"n", integer(7)}})},
        }));
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(BusSignalsTest, OnlyTheSignalOfTheNameIsReceived) {
    BusSignals::Subscription subscription = subscribe(kPing);
    struct Case {
        const char* what;
        const char* interface;
        const char* member;
    };
    const Case cases[] = {
        {"another member", kTestInterface, "Pong"},
        {"another interface", "org.example.Other", "Ping"},
        {"the interface's prefix", "org.example", "Ping"},
        {"the member in another case", kTestInterface, "ping"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        received_.clear();
        emit("/the/path", row.interface, row.member, g_variant_new_parsed("({'who': <'odd'>},)"));
        // Had the odd one been taken, it would come first.
        ping("x");
        EXPECT_EQ(receivedOnceThereAre(1), std::vector<Received>{pingFrom("x")});
    }
}

TEST_F(BusSignalsTest, EachSubscriptionReceivesEachNotificationUntilItGoes) {
    BusSignals::Subscription first = subscribe(kPing);
    std::optional<BusSignals::Subscription> second = subscribe(kPing);
    ping("a");
    EXPECT_EQ(receivedOnceThereAre(2), (std::vector<Received>{pingFrom("a"), pingFrom("a")}));

    received_.clear();
    second.reset();
    ping("b");
    EXPECT_EQ(receivedOnceThereAre(1), std::vector<Received>{pingFrom("b")});
}

TEST_F(BusSignalsTest, ANotificationWaitingForASubscriptionThatWentIsNotDelivered) {
    std::optional<BusSignals::Subscription> ending;
    // The first receiver ends the other subscription: the other's notification, already
    // waiting, is not delivered; the receiver may end its own subscription too.
    std::optional<BusSignals::Subscription> ender =
        signals_
            ->subscribe(
                kPing,
                [&](const DistributedNotification& notification) {
                    received_.push_back({"ender " + notification.name, notification.object, {}});
                    ending.reset();
                    ender.reset();
                })
            .value();
    ending = subscribe(kPing);
    ping("x");
    ping("y");
    const Received byTheEnder{std::string("ender ") + kPing, text("/the/path"), {}};
    EXPECT_EQ(receivedOnceThereAre(1), std::vector<Received>{byTheEnder});
}

TEST_F(BusSignalsTest, PropertiesChangedComesUnderTheNameOfItsInterface) {
    const std::string name = std::string(kPlayerInterface) + ".PropertiesChanged";
    BusSignals::Subscription subscription = subscribe(name.c_str());
    std::vector<Received> generic;
    BusSignals::Subscription genericSubscription =
        subscribeInto("org.freedesktop.DBus.Properties.PropertiesChanged", generic);

    // Another interface's change, and a PropertiesChanged of another shape, are not the
    // player's; the player's track change is.
    emit(kPlayerPath, kProperties, "PropertiesChanged",
         g_variant_new_parsed("('org.mpris.MediaPlayer2', {'Identity': <'Player'>}, @as [])"));
    emit(kPlayerPath, kProperties, "PropertiesChanged",
         g_variant_new_parsed("(%s, 'not a dictionary')", kPlayerInterface));
    emit(kPlayerPath, kProperties, "PropertiesChanged",
         g_variant_new_parsed("(%s, {'PlaybackStatus': <'Playing'>, 'Metadata': "
                              "<{'xesam:title': <'Song'>, 'mpris:length': <int64 240000000>}>}, "
                              "['Rate'])",
                              kPlayerInterface));
    const Received trackChange{name, text(kPlayerPath),
                               labelled({{"PlaybackStatus", text("Playing")},
                                         {"xesam:title", text("Song")},
                                         {"mpris:length", integer(240000000)}})};
    EXPECT_EQ(receivedOnceThereAre(1), std::vector<Received>{trackChange});
    // Under its own name it is a signal as any other: the interface by position and the
    // changed properties spread, the metadata dropped as a nested dictionary.
    ASSERT_EQ(generic.size(), 3u);
    EXPECT_EQ(generic[2].info,
              labelled({{"arg0", text(kPlayerInterface)}, {"PlaybackStatus", text("Playing")}}));

    // A signal of the interface that is named PropertiesChanged itself is received too.
    received_.clear();
    emit(kPlayerPath, kPlayerInterface, "PropertiesChanged", g_variant_new_parsed("('own',)"));
    const Received ownSignal{name, text(kPlayerPath), labelled({{"arg0", text("own")}})};
    EXPECT_EQ(receivedOnceThereAre(1), std::vector<Received>{ownSignal});
}

TEST_F(BusSignalsTest, NamesThatAreNoSignalsAreRefused) {
    const char* const names[] = {
        "",
        "Ping",
        "org.Ping",
        "org.example.",
        ".Ping",
        "org..x.Ping",
        "org.example.9Ping",
        "org.exa mple.Ping",
        "org.example.Test.Pi-ng",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        Result<BusSignals::Subscription> subscription =
            signals_->subscribe(name, recordInto(received_));
        ASSERT_FALSE(subscription);
        EXPECT_NE(subscription.error().message.find("interface.member"), std::string::npos)
            << subscription.error().message;
    }
    // Elements may start with "_" and hold digits after the first character.
    for (const char* name : {"_org.ex4mple.Ping", "org.example.Ping2"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(signals_->subscribe(name, recordInto(received_)));
    }
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(BusSignalsTest, HugeAndDeepArgumentsArriveBounded) {
    BusSignals::Subscription subscription = subscribe(kPing);
    GVariantBuilder dictionary;
    g_variant_builder_init(&dictionary, G_VARIANT_TYPE("a{sv}"));
    for (int i = 0; i < 50'000; ++i)
        g_variant_builder_add(&dictionary, "{sv}", ("k" + std::to_string(i)).c_str(),
                              g_variant_new_int32(i));
    // As deep as the bus lets a message nest (32 arrays, 32 structures).
    GVariant* deep = g_variant_new_int32(1);
    for (int i = 0; i < 30; ++i) {
        deep = g_variant_new_tuple(&deep, 1);
        deep = g_variant_new_array(nullptr, &deep, 1);
    }
    GVariant* nestedVariants = g_variant_new_string("inside");
    for (int i = 0; i < 30; ++i)
        nestedVariants = g_variant_new_variant(nestedVariants);
    GVariant* arguments[] = {
        g_variant_builder_end(&dictionary),
        g_variant_new_string(std::string(2 * bus_signal_limits::kMostTextBytes, 'x').c_str()),
        deep,
        nestedVariants,
    };
    emit("/the/path", kTestInterface, "Ping", g_variant_new_tuple(arguments, 4));
    ping("after");
    const std::vector<Received>& received = receivedOnceThereAre(2);
    ASSERT_EQ(received.size(), 2u);
    const ScriptRecord& huge = received[0].info;
    EXPECT_EQ(huge.size(), bus_signal_limits::kMostValuesRead - 1);
    EXPECT_TRUE(huge.find("k0"));
    EXPECT_FALSE(huge.find("arg1") || huge.find("arg2") || huge.find("arg3"));
    EXPECT_EQ(received[1], pingFrom("after"));
}

// A round trip that does not turn the main loop: once it returns, everything the bus sent the
// connection before its answer has been read, and what was a signal waits on the loop.
void blockingSyncWithBus(GDBusConnection* connection) {
    const VariantRef reply = VariantRef::take(g_dbus_connection_call_sync(
        connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "GetId", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr));
    ASSERT_TRUE(reply);
}

TEST_F(BusSignalsTest, AFloodKeepsTheNewestAndTellsOnceHowManyWereDropped) {
    BusSignals::Subscription subscription = subscribe(kPing);
    constexpr int kSent = 3000;
    static_assert(kSent > BusSignals::kMostWaiting);
    for (int i = 0; i < kSent; ++i) {
        ASSERT_TRUE(g_dbus_connection_emit_signal(senderBus_.get(), nullptr, "/the/path",
                                                  kTestInterface, "Ping", g_variant_new("(i)", i),
                                                  nullptr));
    }
    // All of the flood has come before the loop turns once.
    blockingSyncWithBus(senderBus_.get());
    blockingSyncWithBus(listenerBus_.get());
    const auto last = [&] {
        return !received_.empty() &&
               received_.back().info == labelled({{"arg0", integer(kSent - 1)}});
    };
    ASSERT_TRUE(loop_.iterateUntil(last));
    loop_.iterateUntil([] { return false; }, 50ms);

    ASSERT_EQ(received_.size(), BusSignals::kMostWaiting);
    for (size_t i = 0; i < received_.size(); ++i) {
        const int expected = int(kSent - BusSignals::kMostWaiting + i);
        ASSERT_EQ(received_[i].info, labelled({{"arg0", integer(expected)}})) << i;
    }
    EXPECT_EQ(logLines_,
              std::vector<std::string>{
                  std::to_string(kSent - BusSignals::kMostWaiting) +
                  " distributed notifications were dropped: they came faster than the script "
                  "handled them"});
}

TEST_F(BusSignalsTest, WithoutABusItSaysSoOnceAtTheFirstSubscription) {
    BusSignals busless(nullptr, recordLog());
    EXPECT_TRUE(logLines_.empty()) << "a script that subscribes to nothing hears nothing of it";
    std::vector<Received> buslessReceived;
    Result<BusSignals::Subscription> first = busless.subscribe(kPing, recordInto(buslessReceived));
    Result<BusSignals::Subscription> second = busless.subscribe(kPing, recordInto(buslessReceived));
    EXPECT_TRUE(first && second);
    EXPECT_FALSE(busless.subscribe("Ping", recordInto(buslessReceived)));
    // One that does listen shows the signal went out.
    BusSignals::Subscription listening = subscribe(kPing);
    ping("x");
    EXPECT_EQ(receivedOnceThereAre(1), std::vector<Received>{pingFrom("x")});
    EXPECT_TRUE(buslessReceived.empty());
    EXPECT_EQ(logLines_, std::vector<std::string>{kNoBus});
}

TEST_F(BusSignalsTest, OnTheSessionBusItConnectsAtTheFirstSubscription) {
    std::unique_ptr<BusSignals> own = BusSignals::onSessionBus(recordLog());
    Result<BusSignals::Subscription> subscription = own->subscribe(kPing, recordInto(received_));
    ASSERT_TRUE(subscription);
    // Its connection is its own, so its subscription has no known moment to be in effect:
    // the sender pings until it is heard.
    for (int attempt = 0; attempt < 50 && received_.empty(); ++attempt) {
        ping("x");
        loop_.iterateUntil([&] { return !received_.empty(); }, 100ms);
    }
    ASSERT_FALSE(received_.empty());
    EXPECT_EQ(received_.front(), pingFrom("x"));
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(BusSignalsTest, WithoutASessionBusToConnectToItSaysWhyOnce) {
    for (const char* address :
         {"unix:path=/nonexistent/quorvik-test/bus_socket", "not an address"}) {
        SCOPED_TRACE(address);
        quorvik::testing::ScopedEnvironment environment;
        environment.set("DBUS_SESSION_BUS_ADDRESS", address);
        logLines_.clear();
        std::unique_ptr<BusSignals> own = BusSignals::onSessionBus(recordLog());
        EXPECT_TRUE(logLines_.empty());
        EXPECT_TRUE(own->subscribe(kPing, recordInto(received_)));
        EXPECT_TRUE(own->subscribe("org.example.Test.Pong", recordInto(received_)));
        // The reason is GIO's, in the brackets.
        ASSERT_EQ(logLines_.size(), 1u);
        EXPECT_TRUE(logLines_[0].starts_with("no session bus (") &&
                    logLines_[0].ends_with("): distributed notifications are not delivered"))
            << logLines_[0];
    }
}

TEST_F(BusSignalsTest, ABusThatClosesIsToldOnce) {
    GObjectPointer<GDBusConnection> ownBus = connectToSessionBus();
    ASSERT_TRUE(ownBus);
    BusSignals onOwnBus(ownBus.get(), recordLog());
    EXPECT_TRUE(onOwnBus.subscribe(kPing, recordInto(received_)));
    ASSERT_TRUE(g_dbus_connection_close_sync(ownBus.get(), nullptr, nullptr));
    ASSERT_TRUE(loop_.iterateUntil([&] { return !logLines_.empty(); }));
    loop_.iterateUntil([] { return false; }, 50ms);
    ASSERT_EQ(logLines_.size(), 1u);
    EXPECT_TRUE(logLines_[0].starts_with("the session bus closed") &&
                logLines_[0].ends_with(": distributed notifications are no longer delivered"))
        << logLines_[0];
}

}  // namespace
}  // namespace quorvik::platform
